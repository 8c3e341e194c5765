// SPDX-License-Identifier: MIT
#include "sound/module_wave_player.h"

#include <dlfcn.h>

#include <optional>
#include <utility>

#include "sound/wave_player_module.h"
#include "storage/data_paths.h"

ModuleWavePlayer::ModuleWavePlayer(std::string modulePath) : modulePath_(std::move(modulePath)) {}

// The player is the module's own code, so it goes before the module would; the module itself
// is never unloaded, as the audio libraries keep threads and exit handlers of their own.
ModuleWavePlayer::~ModuleWavePlayer() = default;

void ModuleWavePlayer::Load() {
    tried_ = true;
    // Only an absolute path: dlopen would otherwise search the library path for the name.
    if (modulePath_.empty() || modulePath_.front() != '/')
        return;
    void* module = ::dlopen(modulePath_.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (module == nullptr)
        return;
    auto create =
        reinterpret_cast<CreateWavePlayerFunction>(::dlsym(module, kCreateWavePlayerSymbol));
    if (create != nullptr)
        player_.reset(create());
}

void ModuleWavePlayer::PlayToEnd(const std::string& path) {
    if (!tried_)
        Load();
    if (player_)
        player_->PlayToEnd(path);
}

std::string SdlPlayerModulePath() {
    const std::optional<std::string> folder = RunningProgramFolder();
    if (!folder)
        return "";
    return *folder + (folder->back() == '/' ? "" : "/") + kSdlPlayerModuleName;
}
