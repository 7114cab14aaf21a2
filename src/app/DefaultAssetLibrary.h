#pragma once

#include <any>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/ThreadSafeQueue.h"
#include "platform/Timer.h"
#include "platform/display/AssetLibrary.h"

namespace app {

// The program's asset library: which asset ids exist, where their files are
// and what kind each is, read from the "manifest" file (a JSON list of
// records {"id", "path", "type"}, the type one of the kind names BINARY ...
// TEXT). It registers the program's fonts, answers requests synchronously,
// loads on one worker thread on request, and under "-livereload" reads the
// manifest again whenever its modification time moves on.
class DefaultAssetLibrary : public platform::display::AssetLibrary {
 public:
  using AssetType = platform::display::AssetType;
  using Bytes = platform::display::Bytes;
  using ClassFactory = std::function<std::any()>;
  using Getter = std::function<std::any(const std::string& id)>;
  using Handler = std::function<void(std::any result)>;

  static constexpr double LIVE_RELOAD_PERIOD_MS = 2000;
  // The decorative display font of the text styles.
  static constexpr const char* DISPLAY_FONT_NAME = "Ashen Display";
  static constexpr const char* DISPLAY_FONT_FILE = "fonts/AshenDisplay.ttf";
  // Its figures: lining ones, where its own are old-style.
  static constexpr const char* DISPLAY_FIGURES_FILE = "fonts/AshenDisplayFigures.ttf";

  // `livereload` is normally whether the command line holds "-livereload".
  explicit DefaultAssetLibrary(std::string manifestPath = "manifest");
  DefaultAssetLibrary(std::string manifestPath, bool livereload);
  ~DefaultAssetLibrary() override;

  bool exists(const std::string& id, std::optional<AssetType> kind) const override;
  std::shared_ptr<platform::display::BitmapData> getBitmapData(const std::string& id) override;
  std::optional<Bytes> getBytes(const std::string& id) override;
  std::shared_ptr<platform::display::Font> getFont(const std::string& id) override;
  std::shared_ptr<platform::Sound> getMusic(const std::string& id) override;
  std::optional<std::string> getPath(const std::string& id) const override;
  std::shared_ptr<platform::Sound> getSound(const std::string& id) override;
  std::optional<std::string> getText(const std::string& id) override;
  bool isLocal(const std::string& id, std::optional<AssetType> kind) const override;
  std::vector<std::string> list(std::optional<AssetType> kind) const override;

  void loadBitmapData(const std::string& id,
                      std::function<void(std::shared_ptr<platform::display::BitmapData>)> handler) override;
  void loadBytes(const std::string& id, std::function<void(std::optional<Bytes>)> handler) override;
  void loadFont(const std::string& id,
                std::function<void(std::shared_ptr<platform::display::Font>)> handler) override;
  void loadMusic(const std::string& id,
                 std::function<void(std::shared_ptr<platform::Sound>)> handler) override;
  void loadSound(const std::string& id,
                 std::function<void(std::shared_ptr<platform::Sound>)> handler) override;
  // Throws std::invalid_argument for a null handler.
  void loadText(const std::string& id, std::function<void(std::optional<std::string>)> handler) override;

  // Fills `path` and `type` from the manifest; failures are traced and keep
  // what was read before them.
  void loadManifest();

  // Queues one asynchronous load: the getter runs on the worker, the handler
  // gets its result on the main thread in __poll.
  void __load(Getter getter, const std::string& id, Handler handler);

  // The main thread's delivery step; the stage runs it each time it polls
  // its timers.
  static void __poll();

  std::map<std::string, ClassFactory> className;
  std::map<std::string, std::string> path;
  std::map<std::string, AssetType> type;
  double lastModified = 0;
  std::unique_ptr<platform::Timer> timer;

  // One message, one record: a request or the order to end.
  struct WorkMessage {
    enum class Kind { WORK, EXIT } kind = Kind::WORK;
    Getter getter;
    std::string id;
    Handler handler;
  };
  struct ResultMessage {
    std::any result;
    Handler handler;
  };

  static inline int loading = 0;
  static inline int loaded = 0;
  // The two queues between the main thread and the loading worker; the worker
  // and the frame step reach them through the queues' own members.
  static platform::ThreadSafeQueue<WorkMessage>& workerIncomingQueue();
  static platform::ThreadSafeQueue<ResultMessage>& workerResult();
  // Observation point for the loader's tests.
  // Whether a worker runs now.
  static bool workerThread();

 private:
  static void __doWork();
  void onLiveReloadTick();
  std::optional<std::string> pathOf(const std::string& id) const;

  std::string m_manifestPath;
};

}  // namespace app
