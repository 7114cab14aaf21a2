/*
 * Defines the constructors apart from their header, so that HudOptions.h need not include the
 * constant classes that fill the records.
 */
#include "data/HudOptions.h"

#include "data/AttackLineConst.h"
#include "data/HudConst.h"
#include "data/RightPanelConst.h"

namespace data {

RightPanelOpt::RightPanelOpt() { RightPanelConst::init(*this); }

MissionOpt::MissionOpt() { HudConst::init(*this); }

AttackLineOpt::AttackLineOpt() { AttackLineConst::init(*this); }

}  // namespace data
