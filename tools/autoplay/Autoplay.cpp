/*
 * Plays one level without showing it, steered by one of several automatic players, and records how
 * it went as a row of a tab-separated table. playLevel sets up a MissionRunner, hooks the chosen
 * player in before each frame and lets small observers sample the mission after it, until the
 * mission ends or its time runs out. The observers are created before the first frame, because
 * they compare each sample with the state they started from. Outcome::header, Outcome::row and
 * Outcome::parse share one column order, and PlayerSpec turns a player's races and skills into a
 * label and back.
 */
#include "autoplay/Autoplay.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <utility>
#include <vector>

#include <pugixml.hpp>

#include "app/DefaultAssetLibrary.h"
#include "app/base/GlobalRes.h"
#include "app/base/GlobalText.h"
#include "app/global/Global.h"
#include "autoplay/CampaignSkills.h"
#include "autoplay/MissionRunner.h"
#include "autoplay/Players.h"
#include "mission/Mission.h"
#include "mission/controller/MissionApp.h"
#include "mission/stats/MissionStats.h"
#include "platform/display/Assets.h"
#include "progress/Profile.h"
#include "veltmark/tdengine/actor/Gun.h"
#include "veltmark/tdengine/actor/Tower.h"
#include "veltmark/tdengine/actor/Unit.h"
#include "veltmark/tdengine/spawner/UnitSpawner.h"
#include "veltmark/xml/XmlDocument.h"
#include "veltmark/xml/XmlElement.h"

namespace autoplay {

namespace {

const char* const SETTINGS = "MissionSettings.xml";
const char* const NO_SETTINGS = "ScaledEconomyDataManager: no text asset ";
const char* const BAD_SETTINGS = "ScaledEconomyDataManager: the settings do not read: ";
const char* const UNKNOWN_PLAYER = "autoplay: unknown player ";
const char* const UNKNOWN_RACES = "autoplay: unknown races for ";

const char* const LEVEL_STALLED = "autoplay: the controller stopped ticking (paused or disposed)";

// Frames in a row without a tick before a level is given up.
constexpr int LEVEL_STALL_LIMIT = 8;
constexpr double SECONDS_PER_WAVE = 60;
// Beyond the waves' own minutes: the last wave may keep the towers busy a
// long while (level 24's dwarf kings, held to a crawl in the ice crypts'
// fire, take up to 15 minutes to carry the gems out), and a play cut off
// then would count gems its heroes carry as kept.
constexpr double EXTRA_SECONDS = 1200;

// Multiplies a numeric attribute in place and leaves the node alone when it lacks that attribute.
// A missing node is fine too, since pugixml hands out empty nodes and attributes. Six significant
// digits are kept, so 150 scaled by 1.1 is written as 165.
void scaleAttribute(pugi::xml_node node, const char* attribute, double scale) {
  pugi::xml_attribute value = node.attribute(attribute);
  if (!value) return;
  char text[64];
  std::snprintf(text, sizeof text, "%.6g", value.as_double() * scale);
  value.set_value(text);
}

// Rounds to the nearest whole number instead of cutting off, so a stored 2.9999 still counts as 3.
// A missing parameter counts as 0.
int counted(const std::shared_ptr<veltmark::core::parameter::Parameter>& parameter) {
  return parameter ? static_cast<int>(std::lround(parameter->get_value())) : 0;
}
// Reads the upper limit from the parameter's definition, not its present value; without a
// parameter or a definition it is 0.
int maximum(const std::shared_ptr<veltmark::core::parameter::Parameter>& parameter) {
  return parameter && parameter->def ? static_cast<int>(std::lround(parameter->def->maxValue)) : 0;
}

}  // namespace

// Formats with a set number of decimals, rounding as printf does: 2.36 with one decimal gives 2.4.
// The buffer holds 63 characters, and longer text is cut there.
std::string fixed(double value, int decimals) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

// Scales the starting gold, the regular income and the kill rewards, and leaves everything else as
// it was, the time between payments included. Text that does not parse gives an empty string,
// which createMissionSettings passes on to its own parse.
std::string ScaledEconomyDataManager::scaleSettings(const std::string& settingsText, double goldScale) {
  pugi::xml_document document;
  if (!document.load_string(settingsText.c_str())) return {};
  pugi::xml_node root = document.document_element();
  scaleAttribute(root.child("initial").child("gold"), "defaultValue", goldScale);
  scaleAttribute(root.child("resourcesIncome").child("gold"), "value", goldScale);
  for (const char* kind : {"spawn", "common", "champion", "boss"})
    scaleAttribute(root.child("unitKillRewards").child(kind), "gold", goldScale);
  std::ostringstream text;
  document.save(text);
  return text.str();
}

// Returns null after a trace when the settings asset is missing or the scaled text does not read.
// playLevel copes with null by counting no income.
std::shared_ptr<veltmark::xml::XmlDocument> ScaledEconomyDataManager::createMissionSettings() {
  const std::optional<std::string> text = platform::display::Assets::getText(SETTINGS);
  if (!text) {
    app::GlobalText::trace(std::string(NO_SETTINGS) + SETTINGS);
    return nullptr;
  }
  std::string error;
  std::shared_ptr<veltmark::xml::XmlDocument> document =
      veltmark::xml::XmlDocument::parse(scaleSettings(*text, m_goldScale), &error);
  if (!document) app::GlobalText::trace(BAD_SETTINGS + error);
  return document;
}

// Changes the working directory of the whole process, so relative paths used after this call start
// from assetDir. It throws a filesystem error when the folder cannot be entered.
void useBuiltAssets(const std::string& assetDir) {
  // The manifest's paths are relative to the program's folder, where the
  // game runs from.
  std::filesystem::current_path(assetDir);
  // playLevel later fetches the library registered under this same name.
  platform::display::Assets::registerLibrary(platform::display::Assets::DEFAULT_LIBRARY,
                                             std::make_shared<app::DefaultAssetLibrary>("manifest", false));
  app::GlobalRes::init(&app::Global::get_instance());
}

// Counts in mission time, not wall time: 20 waves give 20 * 60 + 1200 = 2400 seconds.
double timeLimitSeconds(int waves) { return waves * SECONDS_PER_WAVE + EXTRA_SECONDS; }

// Plays one level to its end and returns the record. Unknown races or an unknown player throw
// std::invalid_argument before a frame is played, and a controller that stops ticking throws
// std::runtime_error, so in these cases there is no Outcome at all.
Outcome playLevel(const PlayOptions& options) {
  const auto wallStart = std::chrono::steady_clock::now();
  MissionRunnerOptions runnerOptions;
  // Levels count from 1 in the options and from 0 in the runner.
  runnerOptions.levelIndex = options.level - 1;
  runnerOptions.regim = options.mode;
  runnerOptions.seed = options.seed;
  runnerOptions.stepViews = false;
  // Nothing is shown: the pictures are all the placeholder, whose atlas
  // comes from the built assets when they are registered.
  runnerOptions.assets = platform::display::Assets::getLibrary(platform::display::Assets::DEFAULT_LIBRARY);
  runnerOptions.missionArt = false;
  runnerOptions.dataManager = options.dataManager;
  // A data manager given by the caller takes precedence; goldScale is then not applied here, only
  // written to the outcome.
  if (!runnerOptions.dataManager) {
    runnerOptions.dataManager = options.goldScale == 1.0
                                    ? std::make_shared<app::DataManager>()
                                    : std::make_shared<ScaledEconomyDataManager>(options.goldScale);
  }
  // The income the mission reads, to count what its timer pays.
  const std::shared_ptr<veltmark::xml::XmlDocument> settings =
      runnerOptions.dataManager->createMissionSettings();
  const std::optional<std::pair<double, double>> income =
      settings ? incomeOfSettings(*settings) : std::nullopt;
  const std::vector<std::string> towers = SimplePlayer::towersOfRaces(options.races);
  // An empty tower list is an error only when races were asked for. Without races it is passed on
  // to the players as it is.
  if (towers.empty() && !options.races.empty()) throw std::invalid_argument(UNKNOWN_RACES + options.player);
  // Skills set in the options win over the player's default. The campaign's bonuses depend on the
  // level, and they must be in the runner's options before the runner is built from them.
  if (options.skills.value_or(defaultSkills(options.player)) == Skills::CAMPAIGN) {
    const std::shared_ptr<progress::Profile> profile = campaignProfile(options.level);
    runnerOptions.playerBonuses = bonusesOf(*profile);
    if (options.trace) options.trace("skills: " + skillsLine(*profile));
  }
  MissionRunner runner(runnerOptions);

  SimplePlayer::Style style =
      options.player == PLAYER_STEADY ? SimplePlayer::steadyStyle() : SimplePlayer::Style{};
  // Set after the style is chosen, so it also overrides the steady style: upgrading is off for
  // PLAYER_NO_UPGRADE alone.
  style.upgrade = options.player != PLAYER_NO_UPGRADE;
  style.towers = towers;
  // All the players are built, but only the one named in the options is hooked to the runner. The
  // callbacks hold references to these locals, so frames may run only while this function is
  // active.
  SimplePlayer simple(style);
  simple.trace.trace = options.trace;
  RandomPlayer random(towers);
  IdlePlayer idle;
  CasualPlayer casual;
  casual.trace.trace = options.trace;
  if (options.player == PLAYER_SIMPLE || options.player == PLAYER_NO_UPGRADE ||
      options.player == PLAYER_STEADY) {
    runner.beforeFrame = [&simple](MissionRunner& played) { simple(played); };
  } else if (options.player == PLAYER_RANDOM) {
    runner.beforeFrame = [&random](MissionRunner& played) { random(played); };
  } else if (options.player == PLAYER_CASUAL) {
    runner.beforeFrame = [&casual](MissionRunner& played) { casual(played); };
  } else if (options.player == PLAYER_IDLE) {
    runner.beforeFrame = [&idle](MissionRunner& played) { idle(played); };
  } else {
    throw std::invalid_argument(UNKNOWN_PLAYER + options.player);
  }

  Mission& mission = runner.mission();
  // The spawner may be null; each use below checks for it. The level then has 0 waves and a limit
  // of EXTRA_SECONDS.
  const auto& spawner = mission.get_spawner();
  const int waves = spawner ? spawner->get_wavesLimit() : 0;
  const double limit = timeLimitSeconds(waves);
  // Frames until the controller reports the end after its countdown.
  int stalled = 0;
  WaveGold waveGold(spawner ? spawner->get_curWaveIndex() : 0);
  // Without readable income settings the payment is 0 gold, and the period of 1 merely keeps the
  // division in observe valid.
  IncomeGold incomeGold(income ? income->first : 1, income ? income->second : 0, mission.get_incomeTime(),
                        mission.get_lifetime());
  EndWait endWait;
  // Connected before the first frame so that no boss is missed. It is declared after the runner
  // and so destroyed before it, which lets its destructor disconnect from a mission that still
  // exists.
  const GemsAtBoss gemsAtBoss(mission);
  while (runner.missionOverCount == 0 && mission.get_lifetime() < limit) {
    // The tick count before and after the frame shows whether the controller moved. One tick
    // resets the stall counter; LEVEL_STALL_LIMIT frames in a row without one end the play.
    const std::int64_t before = runner.ticks();
    runner.frame(MissionRunner::TICK);
    // Sampled after the frame, so the gold noted for a new wave already reflects what the player
    // spent before that frame.
    if (spawner) waveGold.observe(spawner->get_curWaveIndex(), mission.get_gold());
    incomeGold.observe(mission.spawnTimerOn, mission.get_incomeTime(), mission.get_lifetime());
    endWait.observe(mission.get_lifetime(), heroStoppable(mission));
    // A controller that stopped ticking would never reach the limit.
    stalled = runner.ticks() == before ? stalled + 1 : 0;
    if (stalled >= LEVEL_STALL_LIMIT) throw std::runtime_error(LEVEL_STALLED);
  }

  Outcome outcome;
  outcome.level = options.level;
  outcome.mode = options.mode;
  outcome.player = PlayerSpec{options.player, options.races, options.skills}.label();
  outcome.seed = options.seed;
  outcome.goldScale = options.goldScale;
  const std::shared_ptr<MissionStats>& stats = mission.get_missionStats();
  // The loop can end normally in two ways, so a count still at 0 means that the time limit was
  // reached.
  if (runner.missionOverCount == 0) {
    outcome.result = "timeout";
  } else {
    outcome.result = stats->isFail() ? "lost" : "won";
  }
  outcome.missionResult = stats->missionResult;
  // The wave index counts from 0: at index 4 five waves were reached, and 5 is then also the index
  // of the first unsent wave, as the totals below use it.
  outcome.wavesReached = spawner ? spawner->get_curWaveIndex() + 1 : 0;
  outcome.wavesTotal = waves;
  // The record counts every enemy that entered the map (the controller's
  // unit block) and, once the mission is over, those of the waves never
  // sent; a run that timed out adds the latter here.
  const int unsent = outcome.wavesReached;
  // Once the mission is over the maxima already include the unsent waves, and adding them again
  // would count them twice.
  const bool over = stats->missionIsOver;
  outcome.enemiesKilled = counted(stats->enemies);
  outcome.enemiesTotal =
      maximum(stats->enemies) + (over || !spawner ? 0 : spawner->getRegularUnitsNum(unsent));
  outcome.championsKilled = counted(stats->champions);
  outcome.championsTotal =
      maximum(stats->champions) + (over || !spawner ? 0 : spawner->getChampionUnitsNum(unsent));
  outcome.bossesKilled = counted(stats->bosses);
  outcome.bossesTotal = maximum(stats->bosses) + (over || !spawner ? 0 : spawner->getBossUnitsNum(unsent));
  outcome.gemsKept = counted(stats->gems);
  outcome.gemsTotal = maximum(stats->gems);
  // The simple, steady and no-upgrade players share this object. An idle run reads it too,
  // although no frame has touched its counters.
  outcome.towersBuilt = simple.towersBuilt;
  outcome.upgrades = simple.upgrades;
  double goldSpent = simple.goldSpent;
  if (options.player == PLAYER_RANDOM) {
    outcome.towersBuilt = random.towersBuilt;
    outcome.upgrades = random.upgrades;
    goldSpent = random.goldSpent;
  } else if (options.player == PLAYER_CASUAL) {
    outcome.towersBuilt = casual.towersBuilt;
    outcome.upgrades = casual.upgrades;
    goldSpent = casual.goldSpent;
  }
  outcome.goldAtEnd = mission.get_gold();
  // Derived, not measured: 300 gold left and 1200 spent make 1500 received.
  outcome.goldReceived = outcome.goldAtEnd + goldSpent;
  outcome.goldAtWaveMedian = waveGold.median();
  outcome.goldAtWaveMax = waveGold.most();
  outcome.goldIncome = incomeGold.paid();
  outcome.missionSeconds = mission.get_lifetime();
  outcome.endWaitSeconds = endWait.until(outcome.missionSeconds);
  outcome.gemsAtBoss = gemsAtBoss.gems();
  outcome.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
  return outcome;
}

// The 22 names stand in the order in which row writes and parse reads the fields. joinOutcomeRows
// recognises a header by its leading "level" and tab, so the first column must keep that name.
std::string Outcome::header() {
  return "level\tmode\tplayer\tseed\tgold_scale\tresult\twaves\tenemies\tchampions\tbosses\tgems\ttowers"
         "\tupgrades\tgold_received\tgold_unspent\tgold_wave_median\tgold_wave_max\tgold_income\tmission_s"
         "\twall_s\tend_wait_s\tgems_at_boss";
}

// Writes the numbers rounded, so parse does not restore them exactly: 1234.6 gold received comes
// back as 1235. Without a gems_at_boss value the row ends in a tab, and that empty last field
// still counts as a column.
std::string Outcome::row() const {
  auto ofTotal = [](int part, int whole) { return std::to_string(part) + "/" + std::to_string(whole); };
  return std::to_string(level) + "\t" + mode + "\t" + player + "\t" + std::to_string(seed) + "\t" +
         fixed(goldScale, 2) + "\t" + result + "\t" + ofTotal(wavesReached, wavesTotal) + "\t" +
         ofTotal(enemiesKilled, enemiesTotal) + "\t" + ofTotal(championsKilled, championsTotal) + "\t" +
         ofTotal(bossesKilled, bossesTotal) + "\t" + ofTotal(gemsKept, gemsTotal) + "\t" +
         std::to_string(towersBuilt) + "\t" + std::to_string(upgrades) + "\t" + fixed(goldReceived, 0) +
         "\t" + fixed(goldAtEnd, 0) + "\t" + fixed(goldAtWaveMedian, 0) + "\t" + fixed(goldAtWaveMax, 0) +
         "\t" + fixed(goldIncome, 0) + "\t" + fixed(missionSeconds, 1) + "\t" + fixed(wallSeconds, 2) + "\t" +
         fixed(endWaitSeconds, 1) + "\t" + (gemsAtBoss ? std::to_string(*gemsAtBoss) : std::string());
}

// Reads a row back, telling older layouts apart by the number of fields alone. Columns an older
// row lacks leave their members at Outcome's defaults. A wrong field count, or text where a number
// is needed, gives no outcome.
std::optional<Outcome> Outcome::parse(const std::string& row) {
  // Every field, the last one also when empty.
  std::vector<std::string> fields;
  std::size_t start = 0;
  for (std::size_t tab = row.find('\t'); tab != std::string::npos; tab = row.find('\t', start)) {
    fields.push_back(row.substr(start, tab - start));
    start = tab + 1;
  }
  // What follows the last tab is a field too, even if empty; without this a row with no
  // gems_at_boss value would be one field short and pass for an older layout.
  fields.push_back(row.substr(start));
  constexpr std::size_t COLUMNS = 22;
  // Tables written before gems_at_boss have one column fewer, those written
  // before end_wait_s one fewer again, and those written before gold_income
  // one fewer still.
  const bool withGemsAtBoss = fields.size() == COLUMNS;
  const bool withEndWait = withGemsAtBoss || fields.size() == COLUMNS - 1;
  const bool withIncome = withEndWait || fields.size() == COLUMNS - 2;
  if (!withIncome && fields.size() != COLUMNS - 3) return std::nullopt;
  // gold_income sits at index 17 and pushes mission_s to 18. In a row without it mission_s is at
  // 17, and wall_s follows directly in both cases.
  const std::size_t times = withIncome ? 18 : 17;
  const auto ofTotal = [](const std::string& text, int& part, int& whole) {
    return std::sscanf(text.c_str(), "%d/%d", &part, &whole) == 2;
  };
  Outcome outcome;
  // std::stoi, std::stoull and std::stod throw on text that is no number or is out of range; the
  // catch below turns that into an empty result.
  try {
    outcome.level = std::stoi(fields[0]);
    outcome.mode = fields[1];
    outcome.player = fields[2];
    outcome.seed = std::stoull(fields[3]);
    outcome.goldScale = std::stod(fields[4]);
    outcome.result = fields[5];
    if (!ofTotal(fields[6], outcome.wavesReached, outcome.wavesTotal) ||
        !ofTotal(fields[7], outcome.enemiesKilled, outcome.enemiesTotal) ||
        !ofTotal(fields[8], outcome.championsKilled, outcome.championsTotal) ||
        !ofTotal(fields[9], outcome.bossesKilled, outcome.bossesTotal) ||
        !ofTotal(fields[10], outcome.gemsKept, outcome.gemsTotal))
      return std::nullopt;
    outcome.towersBuilt = std::stoi(fields[11]);
    outcome.upgrades = std::stoi(fields[12]);
    outcome.goldReceived = std::stod(fields[13]);
    outcome.goldAtEnd = std::stod(fields[14]);
    outcome.goldAtWaveMedian = std::stod(fields[15]);
    outcome.goldAtWaveMax = std::stod(fields[16]);
    if (withIncome) outcome.goldIncome = std::stod(fields[17]);
    outcome.missionSeconds = std::stod(fields[times]);
    outcome.wallSeconds = std::stod(fields[times + 1]);
    if (withEndWait) outcome.endWaitSeconds = std::stod(fields[times + 2]);
    // An empty field stays distinct from 0, which means that a boss came when no gems were left.
    if (withGemsAtBoss && !fields[times + 3].empty()) {
      outcome.gemsAtBoss = std::stoi(fields[times + 3]);
    } else {
      outcome.gemsAtBoss.reset();
    }
  } catch (const std::exception&) {
    return std::nullopt;
  }
  return outcome;
}

bool knownPlayer(const std::string& name) {
  return name == PLAYER_STEADY || std::find(PLAYERS.begin(), PLAYERS.end(), name) != PLAYERS.end();
}

// Turns a comma-separated list into race names in the order of RACES, so the same races in another
// order give the same result and the same label. An empty list, or one whose names and towers
// differ in number, is refused.
std::optional<std::vector<std::string>> parseRaces(const std::string& list) {
  std::vector<std::string> names;
  std::stringstream in(list);
  for (std::string name; std::getline(in, name, ',');) names.push_back(name);
  if (names.empty()) return std::nullopt;
  const std::vector<std::string> towers = SimplePlayer::towersOfRaces(names);
  if (towers.size() != names.size()) return std::nullopt;
  // Back to the names, in the races' own order.
  std::vector<std::string> races;
  // RACES and FIRST_TIER go together by index: the tower at i stands for the race at i.
  for (std::size_t i = 0; i < SimplePlayer::RACES.size(); ++i)
    if (std::find(towers.begin(), towers.end(), SimplePlayer::FIRST_TIER[i]) != towers.end())
      races.emplace_back(SimplePlayer::RACES[i]);
  return races;
}

// Writes the form that parse reads: the player, the races after a colon joined by plus signs, and
// the skills after an at sign. Skills equal to the player's default are left out, so both ways of
// asking for them share one label.
std::string PlayerSpec::label() const {
  std::string text = player;
  for (std::size_t i = 0; i < races.size(); ++i) text += (i == 0 ? ":" : "+") + races[i];
  if (skills && *skills != defaultSkills(player)) text += std::string("@") + skillsName(*skills);
  return text;
}

// Accepts a player, a player with races, or races alone, each with optional skills at the end. An
// unknown name or a combination that is not allowed gives no value.
std::optional<PlayerSpec> PlayerSpec::parse(const std::string& text) {
  const std::size_t at = text.find('@');
  // The skills are cut off first and the rest is parsed by a second call. The cut is at the first
  // at sign, so that call finds none and goes no deeper.
  if (at != std::string::npos) {
    // Without a name before the at sign the second call would get an empty text.
    if (at == 0) return std::nullopt;
    std::optional<PlayerSpec> spec = parse(text.substr(0, at));
    const std::optional<Skills> skills = parseSkills(text.substr(at + 1));
    if (!spec || !skills) return std::nullopt;
    // Default skills are stored as none, which makes the spec equal to one written without them.
    if (*skills != defaultSkills(spec->player)) spec->skills = skills;
    return spec;
  }
  PlayerSpec spec;
  const std::size_t colon = text.find(':');
  // Without a colon the length is npos, and substr then takes the whole text.
  spec.player = text.substr(0, colon);
  std::string races = colon == std::string::npos ? std::string() : text.substr(colon + 1);
  // Text that is neither a known player nor holds a colon is taken as races for the simple player,
  // so "A+B" means the simple player with A and B.
  if (colon == std::string::npos && !knownPlayer(spec.player)) {
    races = spec.player;
    spec.player = PLAYER_SIMPLE;
  }
  if (!knownPlayer(spec.player)) return std::nullopt;
  // A colon with nothing after it also comes here and is refused, because parseRaces accepts no
  // empty list.
  if (colon != std::string::npos || !races.empty()) {
    std::replace(races.begin(), races.end(), '+', ',');
    const std::optional<std::vector<std::string>> parsed = parseRaces(races);
    // The idle and casual players take no races, so naming some for them is an error.
    if (!parsed || spec.player == PLAYER_IDLE || spec.player == PLAYER_CASUAL) return std::nullopt;
    spec.races = *parsed;
  }
  return spec;
}

// Notes the gold only when the wave index changes. The wave given at construction leaves no entry:
// starting at 0 and seeing 0, 1, 1, 2 stores two amounts.
void WaveGold::observe(int waveIndex, double gold) {
  if (waveIndex == m_wave) return;
  m_wave = waveIndex;
  m_gold.push_back(gold);
}

IncomeGold::IncomeGold(double period, double goldPerPayment, double incomeTime, double lifetime)
    : m_period(period), m_gold(goldPerPayment), m_incomeTime(incomeTime), m_lifetime(lifetime) {}

// Finds payments from the timer's movement. The timer falls as fast as the lifetime grows, so the
// two changes cancel out unless a payment has set it back by a period. With a period of 10, going
// from 0.02 to 9.99 while 0.03 seconds pass gives (9.97 + 0.03) / 10 = 1 payment; going from 5 to
// 4.97 gives 0.
void IncomeGold::observe(bool waveTimerOn, double incomeTime, double lifetime) {
  // Rounded: the sum of a frame's steps drifts from the lifetime's by far
  // less than a period.
  if (waveTimerOn && m_period > 0)
    m_payments += std::lround((incomeTime - m_incomeTime + lifetime - m_lifetime) / m_period);
  // Updated even while the wave timer is off, so changes from that time are not counted as
  // payments once it is on again.
  m_incomeTime = incomeTime;
  m_lifetime = lifetime;
}

// Returns the seconds between payments and the gold for each. Both values must be present and the
// period above 0, since IncomeGold divides by it; the negated comparison also turns away a NaN.
std::optional<std::pair<double, double>> incomeOfSettings(const veltmark::xml::XmlDocument& settings) {
  const veltmark::xml::XmlElement root = settings.root();
  const std::optional<double> period = root.firstChild("resIncomeTimer").attributeNumber("value");
  const std::optional<double> gold =
      root.firstChild("resourcesIncome").firstChild("gold").attributeNumber("value");
  if (!period || !gold || !(*period > 0)) return std::nullopt;
  return std::make_pair(*period, *gold);
}

// Tells whether a live hero that has not escaped stands within the search radius of some tower's
// gun. It returns at the first one found; only when there is none does it go through all the guns.
// Disposed towers and guns are passed over.
bool heroStoppable(const Mission& mission) {
  using veltmark::tdengine::Unit;
  for (const auto& actor : mission.getActors("tower")) {
    const auto* tower = dynamic_cast<const veltmark::tdengine::Tower*>(actor.get());
    if (tower == nullptr || tower->get_disposed()) continue;
    for (const std::shared_ptr<veltmark::tdengine::Gun>& gun : tower->get_guns()) {
      if (!gun || gun->get_disposed()) continue;
      for (const auto& found : mission.getActorsInRadius(gun.get(), gun->get_targetSearchRadius())) {
        // The radius search returns actors in general, and the cast leaves only units.
        const auto* hero = dynamic_cast<const Unit*>(found.get());
        if (hero != nullptr && !hero->get_dead() && !hero->get_escaped()) return true;
      }
    }
  }
  return false;
}

// Keeps the latest time at which a hero was still in reach. Later frames without one leave it
// unchanged, which marks where the wait for the end began.
void EndWait::observe(double seconds, bool heroStoppable) {
  if (heroStoppable) m_lastStoppable = seconds;
}

// The signal keeps a pointer to this object, so the mission must outlive it and the destructor has
// to take the slot out again.
GemsAtBoss::GemsAtBoss(Mission& mission) : m_mission(mission) {
  m_mission.signalEnemyCreated.addSlot(this, &GemsAtBoss::onHeroCreated);
}

GemsAtBoss::~GemsAtBoss() { m_mission.signalEnemyCreated.removeSlot(this, &GemsAtBoss::onHeroCreated); }

// Only the first boss counts: a negative m_gems means none has come yet, and any value from 0 up
// closes the record. The gems are read at the moment the boss is created, before it can carry one
// off.
void GemsAtBoss::onHeroCreated(veltmark::tdengine::Unit* hero) {
  if (m_gems >= 0 || hero == nullptr || !m_mission.isUnitBoss(*hero)) return;
  const std::shared_ptr<MissionStats>& stats = m_mission.get_missionStats();
  m_gems = stats ? counted(stats->gems) : 0;
}

// The namespace is needed because the member's own name would hide the free function here.
double WaveGold::median() const { return autoplay::median(m_gold); }

// An empty list has no largest element to dereference, so it gives 0.
double WaveGold::most() const { return m_gold.empty() ? 0 : *std::max_element(m_gold.begin(), m_gold.end()); }

// Takes a copy, so sorting leaves the caller's order alone. With an even count it averages the
// middle two: 100, 200, 300 and 400 give 250. An empty list gives 0.
double median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const std::size_t middle = values.size() / 2;
  return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// Silently skips each line that parse refuses. The header goes the same way, because "level" is no
// number.
std::vector<Outcome> readOutcomeTable(const std::string& table) {
  std::vector<Outcome> rows;
  std::stringstream in(table);
  for (std::string line; std::getline(in, line);)
    if (const std::optional<Outcome> outcome = Outcome::parse(line)) rows.push_back(*outcome);
  return rows;
}

// Puts the rows of several tables under one current header. Rows are copied as they stand, so
// older ones keep fewer columns than the header names, and Outcome::parse still reads them by
// their field count.
std::string joinOutcomeRows(const std::vector<std::string>& files, std::vector<std::string>* missing) {
  std::string table = Outcome::header() + "\n";
  for (const std::string& file : files) {
    std::ifstream in(file);
    std::string line;
    bool found = false;
    // Every line but the header.
    while (std::getline(in, line)) {
      // Any header, also one of an older table.
      if (line.empty() || line.rfind("level\t", 0) == 0) continue;
      table += line + "\n";
      found = true;
    }
    // A file that cannot be opened fails at the first getline, so it is reported just like one
    // with nothing but a header. Callers that do not need the list may pass null.
    if (!found && missing != nullptr) missing->push_back(file);
  }
  return table;
}

}  // namespace autoplay
