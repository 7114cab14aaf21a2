/*
 * Fills in both hint templates with the level's value at construction, so changing param
 * afterwards leaves hint and hintNext as they were.
 */
#include "metagame/SkillData.h"

#include "text/FormatStr.h"

namespace metagame {

SkillData::SkillData(std::int32_t dataId, double dataParam, const std::string& hintTemplate,
                     const std::string& hintNextTemplate, double dataEffectVal)
    : hint(text::formatStr(hintTemplate, dataParam)),
      hintNext(text::formatStr(hintNextTemplate, dataParam)),
      id(dataId),
      param(dataParam),
      effectVal(dataEffectVal) {}

}  // namespace metagame
