/*
 * Lets GlobalText build the field and narrows the result to VltTextFieldNME; a field of another
 * kind comes back as null, like no field.
 */
#include "gui/Views.h"

namespace gui::views {

std::shared_ptr<veltmark::graphic::VltTextFieldNME> textField(const nlohmann::json& element,
                                                              const std::string& text,
                                                              render::KX5VisualManager& viewManager) {
  return std::dynamic_pointer_cast<veltmark::graphic::VltTextFieldNME>(
      app::GlobalText::createFullTextFieldFromDynamic(element, text, viewManager));
}

}  // namespace gui::views
