#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "app/base/IRes.h"

namespace app {

// The facade through which the program reaches data it does not build
// itself: the layout, template, tutorial, version and encyclopedia tables by
// table id (whole or the current device's subtree), and XML documents and
// sound assets through the resource provider installed at start.
//
// The tables come from builders that their owners register under the table
// ids (registerTable); every request runs the builder again, so a caller owns
// the tree it gets.
class GlobalRes {
 public:
  using Builder = std::function<nlohmann::json()>;
  // Builds a table whose objects keep their fields in the order the data
  // lists them, for readers to whom that order matters.
  using OrderedBuilder = std::function<nlohmann::ordered_json()>;

  // The table ids, in the order in which requests are matched.
  static const std::array<std::string, 25> TABLE_IDS;

  GlobalRes() = delete;

  // Installs the provider (not owned; it lives for the whole run).
  static void init(IRes* res);
  static IRes* get_res() { return m_res; }

  // Null, with a trace line, before init.
  static std::shared_ptr<platform::Sound> loadAssetSound(const std::string& path);
  static std::shared_ptr<veltmark::xml::XmlDocument> createXML(const std::string& path);

  // A new tree of the table id; null for a string that is not a table id,
  // and null with a trace line for an id whose builder is not registered.
  static nlohmann::json loadData(const std::string& id);
  // The same table with its objects' fields in the order of the data; a table
  // registered with registerTable comes with them sorted by name.
  static nlohmann::ordered_json loadOrderedData(const std::string& id);
  // The subtree of the current device ("iPad" on this platform), or the
  // whole table when no device test holds; null when the table lacks it.
  static nlohmann::json loadDeviceData(const std::string& id);

  // Registers the builder of a table id; answers false (and registers
  // nothing) for a string that is not a table id. smallScreen, when given,
  // builds the table instead on devices other than the tablet class (the
  // text-style templates have such a variant). An empty builder unregisters.
  static bool registerTable(const std::string& id, Builder builder, Builder smallScreen = nullptr);
  // The same for a table whose field order matters (the text-style
  // templates); it replaces a builder registered with registerTable.
  static bool registerOrderedTable(const std::string& id, OrderedBuilder builder,
                                   OrderedBuilder smallScreen = nullptr);

 private:
  static inline IRes* m_res = nullptr;
};

}  // namespace app
