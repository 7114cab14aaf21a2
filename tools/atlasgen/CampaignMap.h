#pragma once

// The campaign map's back, as its painter plans it: the flags of a layout,
// each level's landmark (the place its texts name, from the campaign map's
// table) and where it stands, and the relief the land is shaded by. Tests
// read the plan to probe the picture where its things are.

#include <cairo.h>

#include <string>
#include <vector>

namespace tools::atlasgen {

struct CampaignMapPlan {
  struct Spot {
    double x = 0, y = 0;
  };
  std::vector<Spot> flags;                 // design units of the back, level order
  std::vector<Spot> landmarks;             // the foot of each level's landmark
  std::vector<std::string> landmarkWords;  // the word of the table that chose it
  double landmarkScale = 1;                // design units of the back per unit of the table
  // The relief: the land's height in design units of rise, one value per
  // design unit (cols x rows, row by row); water lies below 0.
  int cols = 0, rows = 0;
  std::vector<float> heights;

  // The height between the grid's points.
  double heightAt(double x, double y) const;
};

// The plan of the back of a layout of the campaign map table ("iPad") drawn
// width x height design units. Throws std::runtime_error when a table or a
// text cannot be read, or a level's texts name no place of the table.
CampaignMapPlan planCampaignMap(const std::string& layout, double width, double height);

// Paints that back on cr (scaled to design units); without the landmarks
// when withLandmarks is false, to show what they add.
void paintCampaignLandscape(cairo_t* cr, const std::string& layout, double width, double height,
                            bool withLandmarks = true);

}  // namespace tools::atlasgen
