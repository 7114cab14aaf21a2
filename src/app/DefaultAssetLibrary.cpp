/*
 * Answers asset requests by id, from a class factory if the id has one and otherwise from the file
 * that the manifest names. Synchronous getters do the work in the call. Asynchronous ones queue a
 * getter and a handler through __load; __poll starts the worker, __doWork runs the getters there,
 * and later polls run the handlers on the polling thread. The worker, its queues and the counters
 * loading and loaded are shared by all libraries, and the two counters decide when the worker
 * starts and ends.
 */
#include "app/DefaultAssetLibrary.h"

#include <filesystem>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <system_error>

#include "platform/AtomicFile.h"
#include "platform/CommandLine.h"
#include "platform/Trace.h"
#include "platform/audio/Audio.h"
#include "platform/audio/Sound.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Font.h"

namespace app {
namespace {

using platform::Sound;
using platform::display::AssetType;
using platform::display::BitmapData;
using platform::display::Font;

constexpr const char* WARNING_NO_BYTES = "Warning: Could not load asset manifest (bytes was null)";
constexpr const char* WARNING_PREFIX = "Warning: Could not load asset manifest (";
constexpr const char* ERROR_NULL_HANDLER = "DefaultAssetLibrary.loadText(): the handler must not be null";
constexpr const char* LIVE_RELOAD_SWITCH = "-livereload";
constexpr const char* WARNING_FILE = ": ";

// The manifest's file, so that the warning says which folder the game
// looked in (a start from the wrong folder finds none).
std::string shownPath(const std::string& manifestPath) {
  // The error_code overload keeps a failure to resolve the path from throwing out of what is
  // itself the reporting of an error; the path is then shown as it was given.
  std::error_code error;
  const std::filesystem::path full = std::filesystem::absolute(manifestPath, error);
  return error ? manifestPath : full.string();
}

// The worker and its two queues. Destroyed at process end after telling a
// worker that still runs to end and joining it, so that no thread outlives
// them.
struct WorkerState {
  platform::ThreadSafeQueue<DefaultAssetLibrary::WorkMessage> incoming;
  platform::ThreadSafeQueue<DefaultAssetLibrary::ResultMessage> results;
  // Must be joined before it is destroyed: destroying a std::thread that is still joinable ends
  // the program. The destructor's stop() sees to that while both queues still exist.
  std::thread thread;

  void stop() {
    // True both before the first start and after a join, so stop() may be called again without
    // harm and __poll can tell from the same test whether to start a new worker.
    if (!thread.joinable()) return;
    DefaultAssetLibrary::WorkMessage exit;
    exit.kind = DefaultAssetLibrary::WorkMessage::Kind::EXIT;
    incoming.push(std::move(exit));
    thread.join();
  }

  ~WorkerState() { stop(); }
};

WorkerState& worker() {
  // Built at the first call, so the queues exist no matter which of the polling, the loading or
  // the observation functions comes first.
  static WorkerState state;
  return state;
}

// A file that is missing or cannot be read gives no bytes.
std::optional<DefaultAssetLibrary::Bytes> readFile(const std::string& file) {
  try {
    // Only std::runtime_error counts as "no bytes"; any other exception goes on to the caller.
    return platform::readWholeFile(file);
  } catch (const std::runtime_error&) {
    return std::nullopt;
  }
}

double modificationTimeMs(const std::filesystem::path& file) {
  std::error_code error;
  const auto time = std::filesystem::last_write_time(file, error);
  if (error) return 0;
  // Counted from the file clock's own epoch, which the standard leaves open: good for comparing
  // two readings, not for use as a date.
  return std::chrono::duration<double, std::milli>(time.time_since_epoch()).count();
}

std::string fontNameOf(const std::string& id, const std::string& file) {
  // Prefers the name under which a font with this path is already registered. Paths are compared
  // as plain text, and without a match the asset id serves as the name.
  for (const Font& font : Font::enumerateFonts()) {
    if (font.path() == file) return font.fontName();
  }
  return id;
}

// The class factory's product as the expected kind, or an empty value.
template <typename T>
T instanceAs(const DefaultAssetLibrary::ClassFactory& factory) {
  // The any must hold exactly T, since any_cast does not convert: a factory for bytes has to
  // return std::optional<Bytes>, and a bare Bytes would give the empty value. An unset factory
  // gives the empty value too.
  const std::any made = factory ? factory() : std::any{};
  if (const T* value = std::any_cast<T>(&made)) return *value;
  return T{};
}

// A worker result as the handler's type; a load that failed gives the empty
// value.
template <typename T>
T resultAs(const std::any& result) {
  // When the getter threw, __doWork passes on an empty any, which ends here as null or nullopt.
  if (const T* value = std::any_cast<T>(&result)) return *value;
  return T{};
}

}  // namespace

DefaultAssetLibrary::DefaultAssetLibrary(std::string manifestPath)
    : DefaultAssetLibrary(std::move(manifestPath), platform::hasCommandLineSwitch(LIVE_RELOAD_SWITCH)) {}

DefaultAssetLibrary::DefaultAssetLibrary(std::string manifestPath, bool livereload)
    : m_manifestPath(std::move(manifestPath)) {
  // The game's folder is the working folder now; the font files are opened
  // when a text first needs them, maybe after the working folder changed,
  // so they are registered by their full paths.
  const auto registerFont = [](const char* name, const char* file) {
    std::error_code error;
    const std::filesystem::path full = std::filesystem::absolute(file, error);
    Font::registerFont(Font(name, error ? std::string(file) : full.string()));
  };
  registerFont("Roboto Bold", "fonts/Roboto-Bold.ttf");
  registerFont("PT Sans", "fonts/PTS55F.ttf");
  registerFont(DISPLAY_FONT_NAME, DISPLAY_FONT_FILE);
  // The temporary string lives until the call returns, and registerFont has built its Font by
  // then, so the pointer from c_str() stays valid long enough.
  registerFont((std::string(DISPLAY_FONT_NAME) + Font::FIGURES_SUFFIX).c_str(), DISPLAY_FIGURES_FILE);
  // The stage runs __poll with its timers; once for every library made.
  static const int pollListener = platform::addPollListener(&DefaultAssetLibrary::__poll);
  (void)pollListener;
  loadManifest();
  if (livereload) {
    std::error_code error;
    // Made absolute while the working folder is still the right one, because the timer reads the
    // manifest again much later.
    const std::filesystem::path full = std::filesystem::absolute(m_manifestPath, error);
    m_manifestPath = error ? m_manifestPath : full.string();
    // The mark that onLiveReloadTick compares with: only a later time than this one counts as a
    // change.
    lastModified = modificationTimeMs(m_manifestPath);
    timer = std::make_unique<platform::Timer>(LIVE_RELOAD_PERIOD_MS, [this] { onLiveReloadTick(); });
    timer->start();
  }
}

// The worker is not the library's: it ends at the first poll that finds no
// load outstanding, or at process exit.
DefaultAssetLibrary::~DefaultAssetLibrary() {
  // The timer's callback holds a bare this, so it must not fire once the library is gone.
  if (timer) timer->stop();
}

void DefaultAssetLibrary::onLiveReloadTick() {
  const double modified = modificationTimeMs(m_manifestPath);
  if (!(modified > lastModified)) return;
  // Stored before the reload, so a manifest that fails to parse is tried once for each change and
  // not again at every tick. The "change" event goes out even then, as loadManifest reports its
  // failures by a warning and not to the caller.
  lastModified = modified;
  loadManifest();
  if (eventCallback) eventCallback(*this, "change");
}

void DefaultAssetLibrary::loadManifest() {
  // Merges into the maps instead of clearing them: on a reload an id still listed gets its new
  // path and type, and an id dropped from the file stays known.
  const std::optional<Bytes> bytes = readFile(m_manifestPath);
  if (!bytes) {
    platform::warn(WARNING_NO_BYTES + (WARNING_FILE + shownPath(m_manifestPath)));
    return;
  }
  // An empty file is taken as an empty list without a warning; the JSON parser would reject it.
  if (bytes->empty()) return;
  try {
    const std::string text(bytes->begin(), bytes->end());
    const nlohmann::json records = nlohmann::json::parse(text);
    if (!records.is_array()) throw std::runtime_error("the manifest is not a list");
    // The first bad record ends the loop by an exception, so the records after it are not read.
    for (const nlohmann::json& record : records) {
      const std::string id = record.at("id").get<std::string>();
      // An id served by a class factory keeps it: neither a path nor a type is taken from the file
      // for it.
      if (className.contains(id)) continue;
      path[id] = record.at("path").get<std::string>();
      const std::string kindName = record.at("type").get<std::string>();
      const std::optional<AssetType> kind = platform::display::assetTypeFromName(kindName);
      if (!kind) throw std::runtime_error("unknown asset type '" + kindName + "'");
      type[id] = *kind;
    }
  } catch (const std::exception& error) {
    platform::warn(std::string(WARNING_PREFIX) + error.what() + ")" + WARNING_FILE +
                   shownPath(m_manifestPath));
  }
}

bool DefaultAssetLibrary::exists(const std::string& id, std::optional<AssetType> kind) const {
  const auto found = type.find(id);
  if (found == type.end()) return false;
  // The stored kind need not equal the one asked for. SOUND and MUSIC stand for each other, no
  // kind or BINARY accepts whatever is stored, and a stored BINARY also passes as TEXT. The
  // reverse limits hold: a stored TEXT asked for as SOUND is refused.
  const AssetType k = found->second;
  if (kind == k) return true;
  const auto isAudio = [](AssetType t) { return t == AssetType::SOUND || t == AssetType::MUSIC; };
  if (kind && isAudio(*kind) && isAudio(k)) return true;
  if (!kind || *kind == AssetType::BINARY) return true;
  return k == AssetType::BINARY && *kind == AssetType::TEXT;
}

std::optional<std::string> DefaultAssetLibrary::pathOf(const std::string& id) const {
  const auto found = path.find(id);
  if (found == path.end()) return std::nullopt;
  return found->second;
}

std::shared_ptr<BitmapData> DefaultAssetLibrary::getBitmapData(const std::string& id) {
  if (const auto cls = className.find(id); cls != className.end()) {
    return instanceAs<std::shared_ptr<BitmapData>>(cls->second);
  }
  const auto file = pathOf(id);
  return file ? BitmapData::loadFile(*file) : nullptr;
}

std::optional<DefaultAssetLibrary::Bytes> DefaultAssetLibrary::getBytes(const std::string& id) {
  if (const auto cls = className.find(id); cls != className.end())
    return instanceAs<std::optional<Bytes>>(cls->second);
  const auto file = pathOf(id);
  return file ? readFile(*file) : std::nullopt;
}

std::shared_ptr<Font> DefaultAssetLibrary::getFont(const std::string& id) {
  if (const auto cls = className.find(id); cls != className.end()) {
    auto font = instanceAs<std::shared_ptr<Font>>(cls->second);
    // Registered so that texts can find the factory's font by its name; a font made from a file
    // below is returned without being registered here.
    if (font) Font::registerFont(*font);
    return font;
  }
  const auto file = pathOf(id);
  return file ? std::make_shared<Font>(fontNameOf(id, *file), *file) : nullptr;
}

std::shared_ptr<Sound> DefaultAssetLibrary::getMusic(const std::string& id) {
  if (const auto cls = className.find(id); cls != className.end())
    return instanceAs<std::shared_ptr<Sound>>(cls->second);
  const auto file = pathOf(id);
  // Streams whatever kind the manifest gives, unlike getSound, which looks the kind up.
  return file ? platform::Audio::loadSound(*file, platform::SoundKind::Stream) : nullptr;
}

std::optional<std::string> DefaultAssetLibrary::getPath(const std::string& id) const { return pathOf(id); }

std::shared_ptr<Sound> DefaultAssetLibrary::getSound(const std::string& id) {
  if (const auto cls = className.find(id); cls != className.end())
    return instanceAs<std::shared_ptr<Sound>>(cls->second);
  const auto file = pathOf(id);
  if (!file) return nullptr;
  // Music streams from its file; every other sound is decoded whole.
  const auto kind = type.find(id);
  // An id that has a path but no recorded type counts as an ordinary sound.
  const bool music = kind != type.end() && kind->second == AssetType::MUSIC;
  return platform::Audio::loadSound(*file, music ? platform::SoundKind::Stream : platform::SoundKind::Sample);
}

std::optional<std::string> DefaultAssetLibrary::getText(const std::string& id) {
  const std::optional<Bytes> bytes = getBytes(id);
  // Missing bytes and an empty file stay apart: the first gives nullopt, the second an empty
  // string. The bytes are copied as they are, without any change of encoding.
  if (!bytes) return std::nullopt;
  return std::string(bytes->begin(), bytes->end());
}

bool DefaultAssetLibrary::isLocal(const std::string&, std::optional<AssetType>) const { return true; }

std::vector<std::string> DefaultAssetLibrary::list(std::optional<AssetType> kind) const {
  std::vector<std::string> ids;
  for (const auto& [id, k] : type) {
    // Uses the loose matching of exists(), so asking for MUSIC lists the SOUND ids as well. The
    // ids come out sorted, in the order of the map.
    if (exists(id, kind)) ids.push_back(id);
  }
  return ids;
}

// The asynchronous getters read only what they were given when the request
// was made: the worker never touches the library's maps, which a manifest
// reload may change at the same time.
void DefaultAssetLibrary::loadBitmapData(const std::string& id,
                                         std::function<void(std::shared_ptr<BitmapData>)> handler) {
  // Looked up on the calling thread and captured by value, so a reload that comes later does not
  // affect this request.
  const auto file = pathOf(id);
  __load([file](const std::string&) { return std::any(file ? BitmapData::loadFile(*file) : nullptr); }, id,
         [handler](std::any result) {
           if (handler) handler(resultAs<std::shared_ptr<BitmapData>>(result));
         });
}

void DefaultAssetLibrary::loadBytes(const std::string& id,
                                    std::function<void(std::optional<Bytes>)> handler) {
  const auto file = pathOf(id);
  __load([file](const std::string&) { return std::any(file ? readFile(*file) : std::nullopt); }, id,
         [handler](std::any result) {
           if (handler) handler(resultAs<std::optional<Bytes>>(result));
         });
}

void DefaultAssetLibrary::loadFont(const std::string& id,
                                   std::function<void(std::shared_ptr<Font>)> handler) {
  // The font is made here, before the call returns; the worker merely hands the pointer back. The
  // handler still runs later, from __poll, as with the other loads.
  std::shared_ptr<Font> font = getFont(id);
  __load([font](const std::string&) { return std::any(font); }, id,
         [handler](std::any result) {
           if (handler) handler(resultAs<std::shared_ptr<Font>>(result));
         });
}

void DefaultAssetLibrary::loadMusic(const std::string& id,
                                    std::function<void(std::shared_ptr<Sound>)> handler) {
  // As in loadFont, the sound is opened on the calling thread and only its delivery is put off.
  std::shared_ptr<Sound> sound = getMusic(id);
  __load([sound](const std::string&) { return std::any(sound); }, id,
         [handler](std::any result) {
           if (handler) handler(resultAs<std::shared_ptr<Sound>>(result));
         });
}

void DefaultAssetLibrary::loadSound(const std::string& id,
                                    std::function<void(std::shared_ptr<Sound>)> handler) {
  std::shared_ptr<Sound> sound = getSound(id);
  __load([sound](const std::string&) { return std::any(sound); }, id,
         [handler](std::any result) {
           if (handler) handler(resultAs<std::shared_ptr<Sound>>(result));
         });
}

void DefaultAssetLibrary::loadText(const std::string& id,
                                   std::function<void(std::optional<std::string>)> handler) {
  // Checked before anything is queued. The lambda below is never empty, so the null test in
  // loadBytes could not catch an empty handler inside it.
  if (!handler) throw std::invalid_argument(ERROR_NULL_HANDLER);
  loadBytes(id, [handler](std::optional<Bytes> bytes) {
    handler(bytes ? std::optional<std::string>(std::string(bytes->begin(), bytes->end())) : std::nullopt);
  });
}

void DefaultAssetLibrary::__load(Getter getter, const std::string& id, Handler handler) {
  WorkMessage message;
  message.getter = std::move(getter);
  message.id = id;
  message.handler = std::move(handler);
  // Starts no thread: the request waits until the next __poll sees loaded below loading. The
  // counters are plain ints, so this must be called on the thread that runs __poll.
  worker().incoming.push(std::move(message));
  ++loading;
}

void DefaultAssetLibrary::__doWork() {
  WorkerState& state = worker();
  for (;;) {
    WorkMessage message = state.incoming.take();
    // Leaves without pushing a result, so the order to end never counts as a finished load.
    if (message.kind == WorkMessage::Kind::EXIT) return;
    std::any result;
    try {
      if (message.getter) result = message.getter(message.id);
    } catch (const std::exception& error) {
      // A failed load answers nothing rather than ending the worker.
      platform::warn(std::string("DefaultAssetLibrary: loading ") + message.id + " failed: " + error.what());
    }
    // Pushed after a failure too. __poll counts results, and a missing one would keep loaded below
    // loading for good, so the worker would never be stopped.
    state.results.push({std::move(result), std::move(message.handler)});
  }
}

void DefaultAssetLibrary::__poll() {
  WorkerState& state = worker();
  // With two requests queued, loading is 2 and loaded 0, so the worker starts. Once both results
  // are delivered loaded is 2, and the next poll stops the worker. A later request raises loading
  // to 3 and starts a new one.
  if (loaded < loading) {
    if (!state.thread.joinable()) state.thread = std::thread(&DefaultAssetLibrary::__doWork);
    while (std::optional<ResultMessage> message = state.results.tryTake()) {
      // Counted before the handler runs, so the count is already right if the handler asks for
      // another load or throws.
      ++loaded;
      if (message->handler) message->handler(std::move(message->result));
    }
  } else if (state.thread.joinable()) {
    state.stop();
  }
}

platform::ThreadSafeQueue<DefaultAssetLibrary::WorkMessage>& DefaultAssetLibrary::workerIncomingQueue() {
  return worker().incoming;
}

platform::ThreadSafeQueue<DefaultAssetLibrary::ResultMessage>& DefaultAssetLibrary::workerResult() {
  return worker().results;
}

// True from the start of the worker until stop() has joined it.
bool DefaultAssetLibrary::workerThread() { return worker().thread.joinable(); }

}  // namespace app
