// SPDX-License-Identifier: MIT
// tsuzuri: the desktop player. Plays the story in DIR (default: the current
// folder; a reader with no story there starts on the start screen) in its
// windows; with --actions it plays the reader's part from a file on the same
// windows, and with --events it writes what happens as JSON Lines, as
// tsuzuri-cli run does.

#include <QApplication>
#include <QLocale>
#include <QMetaObject>
#include <QRect>
#include <QScreen>
#include <QtGlobal>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "args/command.h"
#include "core/shell/player.h"
#include "core/store/record_file.h"
#include "desktop/comforts.h"
#include "desktop/default_story.h"
#include "desktop/desktop_args.h"
#include "desktop/display_check.h"
#include "desktop/fonts.h"
#include "desktop/layout.h"
#include "desktop/live_preview.h"
#include "desktop/main_window.h"
#include "desktop/music_watch.h"
#include "desktop/page_note.h"
#include "desktop/qt_host.h"
#include "desktop/scripted_player.h"
#include "desktop/start_screen.h"
#include "desktop/start_zoom.h"
#include "desktop/story_list.h"
#include "desktop/story_open.h"
#include "desktop/translations.h"
#include "kit/playable.h"
#include "modules/audio_client.h"
#include "modules/deferred_audio.h"
#include "script/action_dispatcher.h"
#include "script/actions.h"
#include "script/event_log.h"
#include "script/transcript_host.h"
#include "version/version.h"

namespace {

using namespace tsuzuri;

constexpr char kProgram[] = "tsuzuri";

// The streams of --events and --actions, opened before the story folder is
// entered, so their paths are taken from where the player was started.
struct Streams {
  std::ofstream events_file;
  std::ifstream actions_file;
  std::ostream* events = nullptr;
  std::istream* actions = nullptr;
};

bool OpenStreams(const desktop::DesktopArgs& args, Streams& streams) {
  if (args.events == "-") {
    streams.events = &std::cout;
  } else if (!args.events.empty()) {
    streams.events_file.open(args.events, std::ios::binary);
    if (!streams.events_file) {
      std::cerr << kProgram << ": cannot write events " << args.events << '\n';
      return false;
    }
    streams.events = &streams.events_file;
  }
  if (args.actions == "-") {
    streams.actions = &std::cin;
  } else if (!args.actions.empty()) {
    std::string reason;
    if (!script::OpenActionFile(args.actions, streams.actions_file, reason)) {
      std::cerr << kProgram << ": cannot read actions " << args.actions << ": " << reason << '\n';
      return false;
    }
    streams.actions = &streams.actions_file;
  }
  return true;
}

// Taken from where the player was started, before it enters the story folder.
std::string SoundFontPath(const std::string& given) {
  if (given.empty()) return given;
  std::error_code error;
  std::filesystem::path full = std::filesystem::absolute(given, error);
  return error ? given : full.string();
}

// A reader starts at a zoom chosen from the screen and the saved one; a
// scripted run, or --scale, keeps the zoom it was given.
double FirstZoom(const desktop::DesktopArgs& args, bool scripted) {
  if (scripted || args.scale_given) return args.scale;
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen) return args.scale;
  const QRect area = screen->availableGeometry();
  const double ratio = screen->devicePixelRatio();
  const double saved = desktop::ReaderSettings::Load().zoom;
  // The settings file writes its zoom with every other setting: 1 there is no choice.
  return desktop::StartZoom({static_cast<int>(std::lround(area.width() * ratio)),
                             static_cast<int>(std::lround(area.height() * ratio)), ratio},
                            saved != 1.0 ? std::optional<double>(saved) : std::nullopt);
}

// The audio libraries are asked only when the version is: they live in the module.
std::string VersionText() {
  return std::string(kProgram) + " " + version::Described() + "\nQt " + qVersion() + "\n" +
         modules::AudioAbout("");
}

// QApplication keeps a reference to its argc: both live as long as it does.
struct QtArguments {
  int argc = 1;
  char name[8] = "tsuzuri";
  char* argv[2] = {name, nullptr};
};

// What the story is played from: its records, or with --live its source.
struct StorySource {
  std::unique_ptr<store::RecordSource> records;
  std::string live_source;
};

// The exit status when the story cannot be opened.
std::optional<int> OpenStorySource(const desktop::DesktopArgs& args, StorySource& source) {
  if (args.live) {
    if (std::filesystem::path(args.player.dir).extension() != ".src") {
      std::cerr << kProgram << ": --live needs a story source (a *.src file) as DIR\n";
      return script::kUsageStatus;
    }
    source.live_source = std::filesystem::absolute(args.player.dir).string();
    return std::nullopt;
  }
  source.records = kit::OpenPlayable(args.player.dir, kProgram, std::cerr);
  if (!source.records) return 1;
  return std::nullopt;
}

void SetUpApplication(QApplication& app, const desktop::DesktopArgs& args, bool scripted) {
  app.setQuitOnLastWindowClosed(false);  // only the player ends the program
  desktop::InstallTranslations(app, QLocale::system());
  desktop::InstallFontSubstitutes();
  desktop::SetZoom(FirstZoom(args, scripted));
  desktop::UseGothicEverywhere();
}

// The end writes what the comforts keep, then starts the next story if one was chosen.
desktop::HostOptions HostOptionsFor(const Streams& streams, modules::DeferredAudio& sound,
                                    std::vector<std::string>& next_story,
                                    std::function<void()>& keep_before_end) {
  desktop::HostOptions options;
  options.end = [&next_story, &keep_before_end](platform::ExitWhy, int code) {
    if (keep_before_end) keep_before_end();
    std::fflush(nullptr);
    if (!next_story.empty()) desktop::ExecPlayer(next_story);
    std::_Exit(code);
  };
  options.watch_timer_runs = streams.actions == nullptr;
  if (streams.actions) options.choice_guard_ms = 0;  // scripted input decides at once
  options.first_paint = [&sound] { sound.StartOpening(); };
  return options;
}

// A scripted run reaches the windows through the transcript; a reader's directly.
platform::Host& PlayerHost(const Streams& streams, desktop::QtHost& host, script::EventLog& log,
                           std::optional<script::TranscriptHost>& logged) {
  if (!streams.events && !streams.actions) return host;
  logged.emplace(host, log);
  logged->ReportWriteErrorsAs(kProgram);
  return *logged;
}

// The story being played: from its records, or with --live from its source.
struct PlayedStory {
  std::optional<shell::Player> player;
  std::optional<desktop::LivePreview> live;
};

bool StartStory(const desktop::DesktopArgs& args, const StorySource& source, desktop::QtHost& host,
                platform::Host& player_host, script::EventLog& log, PlayedStory& played) {
  if (args.live) {
    played.live.emplace(host, player_host, log);
    return played.live->Open(source.live_source, script::MakeStartOptions(args.player), std::cerr);
  }
  played.player.emplace(player_host, *source.records, script::MakeStartOptions(args.player));
  log.Follow(*played.player);
  host.SetPlayer(&*played.player);
  return true;
}

// The reader's part read from --actions.
struct ScriptedReader {
  std::optional<script::ActionStream> actions;
  std::optional<desktop::ScriptedPlayer> player;
};

void StartScriptedReader(std::istream& in, const desktop::DesktopArgs& args,
                         const std::string& story_path, desktop::QtHost& host,
                         platform::Host& player_host, script::EventLog& log,
                         ScriptedReader& reader) {
  reader.actions.emplace(in);
  reader.player.emplace(host, player_host, log, *reader.actions, kProgram);
  reader.player->SetRunawaySeconds(args.runaway_seconds);
  reader.player->SetMaxOutput(args.max_output);
  reader.player->SetRecordNames([story_path] { return kit::PlayableNames(story_path); });
  host.SetObserver(&*reader.player);
}

// Said on stderr by the audio layer; a reader who started from a menu sees it here.
void ShowSoundFontProblems(modules::DeferredAudio& sound, QApplication& app,
                           desktop::QtHost& host) {
  sound.OnSoundFontProblem([&app, &host](const std::string& problem) {
    QMetaObject::invokeMethod(
        &app,
        [&host, problem] {
          // Inside the picture, as every note on Form1.
          const QRect picture = desktop::ToPixels(desktop::form1::kMainCG).adjusted(4, 4, -4, -4);
          desktop::ShowPageNote(host.Form1(), desktop::SoundFontNote(problem), desktop::kPageNoteMs,
                                picture);
        },
        Qt::QueuedConnection);
  });
}

// Before the comforts load the settings, so a change they store keeps it.
void RememberStory(const std::string& story) {
  if (auto failed = desktop::ReaderSettings::RememberStory(story)) {
    std::cerr << kProgram << ": the recent stories are not kept: " << *failed << '\n';
  }
}

// Opens a chosen story by ending this one: the end then starts the new story.
std::function<void(const std::string&)> StoryOpener(const desktop::DesktopArgs& args,
                                                    desktop::QtHost& host,
                                                    std::vector<std::string>& next_story) {
  return [&args, &host, &next_story](const std::string& path) {
    if (const std::string why = desktop::WhyNotPlayable(path); !why.empty()) {
      desktop::ShowCannotOpen(host.Form1(), why);
      return;
    }
    next_story = desktop::ReopenArgs(args, path);
    host.Quit();  // as Ctrl+Q, from any state
  };
}

desktop::ComfortOptions ComfortOptionsFor(const desktop::DesktopArgs& args,
                                          std::function<void(const std::string&)> open_story,
                                          desktop::MusicWatch& music, modules::DeferredAudio& sound,
                                          desktop::QtHost& host) {
  desktop::ComfortOptions options;
  options.open_story = std::move(open_story);
  std::error_code no_folder;  // the saves then say they cannot be written
  options.story_path = (std::filesystem::current_path(no_folder) / "msg.txt").string();
  options.music = &music;
  options.set_volumes = [&sound](float music_level, float sound_level) {
    sound.SetVolumes(music_level, sound_level);
  };
  options.set_zoom = [&host](double zoom) { host.SetZoom(zoom); };
  options.zoom_given = true;  // the first zoom is chosen before the windows open
  options.offer_continue = !args.no_continue && !args.live;
  return options;
}

int Play(const desktop::DesktopArgs& args) {
  if (!desktop::DisplayReachable()) {
    std::cerr << desktop::kNoDisplayMessage << '\n';
    return desktop::kNoDisplayStatus;
  }
  Streams streams;
  if (!OpenStreams(args, streams)) return script::kUsageStatus;
  modules::DeferredAudio sound(!args.no_audio, args.soundfont, kProgram);
  StorySource source;
  const std::string story = desktop::AbsoluteStoryPath(args.player.dir);
  if (const auto failed = OpenStorySource(args, source)) return *failed;
  // Named from here: the story folder becomes the working folder below.
  const std::string story_path =
      std::filesystem::absolute(args.player.dir.empty() ? "." : args.player.dir).string();
  if (!script::EnterStoryDir(args.player, kProgram)) return script::kUsageStatus;

  QtArguments qt_arguments;
  QApplication app(qt_arguments.argc, qt_arguments.argv);
  SetUpApplication(app, args, streams.actions || streams.events);

  // The story the reader opens next, started once this one has ended.
  std::vector<std::string> next_story;
  // What the reader's comforts keep, written before the program ends at once.
  std::function<void()> keep_before_end;
  desktop::MusicWatch music(sound.Music());
  desktop::QtHost host(music, sound.Sound(),
                       HostOptionsFor(streams, sound, next_story, keep_before_end));
  std::ostream null_out(nullptr);
  script::EventLog log(streams.events ? *streams.events : null_out,
                       args.events == "-" ? "standard output" : args.events);
  std::optional<script::TranscriptHost> logged;
  platform::Host& player_host = PlayerHost(streams, host, log, logged);

  PlayedStory played;
  if (!StartStory(args, source, host, player_host, log, played)) return 1;
  ScriptedReader reader;
  if (streams.actions) {
    StartScriptedReader(*streams.actions, args, story_path, host, player_host, log, reader);
  }
  ShowSoundFontProblems(sound, app, host);
  host.Start();
  // The reader's comforts only for a reader: a scripted run gets none.
  std::optional<desktop::Comforts> comforts;
  std::optional<desktop::StoryDrops> drops;
  if (!reader.player && !host.Ended()) {
    RememberStory(story);
    const auto open_story = StoryOpener(args, host, next_story);
    drops.emplace(open_story);
    comforts.emplace(host, ComfortOptionsFor(args, open_story, music, sound, host));
    keep_before_end = [&comforts] { comforts->Keep(); };
  }
  return app.exec();
}

// With no story named and none here, the reader chooses one; the player is
// then started anew on it. Status 0 when the screen is closed instead.
int ChooseStory(const desktop::DesktopArgs& args) {
  if (!desktop::DisplayReachable()) {
    std::cerr << desktop::kNoDisplayMessage << '\n';
    return desktop::kNoDisplayStatus;
  }
  QtArguments qt_arguments;
  QApplication app(qt_arguments.argc, qt_arguments.argv);
  desktop::InstallFontSubstitutes();
  std::vector<std::string> next_story;
  std::optional<desktop::StartScreen> screen;
  auto open_story = [&](const std::string& path) {
    if (const std::string why = desktop::WhyNotPlayable(path); !why.empty()) {
      desktop::ShowCannotOpen(&*screen, why);
      return;
    }
    next_story = desktop::ReopenArgs(args, path);
    app.quit();
  };
  screen.emplace(desktop::StillThere(desktop::ReaderSettings::Load().recent),
                 desktop::InstalledStories(desktop::StoryShelves(), desktop::DemoDir()),
                 open_story);
  desktop::StoryDrops drops(open_story);
  screen->show();
  app.exec();
  if (next_story.empty()) return 0;
  screen.reset();
  desktop::ExecPlayer(next_story);
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  args::Program program("tsuzuri: play a tsuzuri story in its windows", kProgram);
  desktop::DesktopArgs args;
  desktop::AddDesktopOptions(program.Root(), args);
  program.SetVersionFlag("--version", VersionText,
                         "Print the versions of tsuzuri and its libraries");
  if (const auto stop = program.Parse(argc, argv, std::cout, std::cerr)) return *stop;
  const bool dir_given = program.Root().Count("DIR") > 0;
  args.soundfont = SoundFontPath(args.soundfont);
  const bool scripted = !args.actions.empty() || !args.events.empty();
  if (!dir_given && !scripted && !args.live && !desktop::StoryHere()) {
    return ChooseStory(args);
  }
  if (!dir_given) {
    args.player.dir = desktop::DefaultStoryDir();
    if (args.player.dir != ".")
      std::cerr << kProgram << ": no msg.txt here; playing the demo story\n";
  }
  return Play(args);
}
