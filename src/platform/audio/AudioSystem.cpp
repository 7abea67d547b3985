/*
 * Holds the list of switched-on sources, advances them at the start of each frame and works out
 * how loud each one is. It also joins audio to the rest of the engine: a static initialiser
 * registers the engine module, the loader for audio clips and the scenario subjects and command
 * that let scripts inspect sources and set the pause. Sources are held as bare pointers, so each
 * must take itself off the list before it goes away.
 */
#include "platform/audio/AudioSystem.h"

#include <algorithm>
#include <filesystem>

#include "platform/app/Scenario.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Reflection.h"

namespace tf {

AudioSystem::AudioSystem(Engine& e) : engine_(e) {
    focus_subscription_ = e.focus_changed.add([this](bool focused) {
        // Only a pause made here is marked as the focus pause. If the audio was already paused
        // when focus went, the mark stays off and the return of focus changes nothing.
        if (!focused && !paused_) {
            paused_ = true;
            paused_for_focus_ = true;
        } else if (focused && paused_for_focus_) {
            paused_ = false;
            paused_for_focus_ = false;
        }
    });
}

// The callback captures this object, so it has to be removed before the object is gone; the engine
// must still be alive at this point.
AudioSystem::~AudioSystem() { engine_.focus_changed.remove(focus_subscription_); }

void AudioSystem::add(AudioSource* s) {
    // Adding a source twice keeps its first place in the list, so it is not advanced twice in a
    // frame.
    if (std::find(active_.begin(), active_.end(), s) == active_.end()) active_.push_back(s);
}

void AudioSystem::remove(AudioSource* s) { active_.erase(std::remove(active_.begin(), active_.end(), s), active_.end()); }

void AudioSystem::on_frame_begin() {
    double dt = engine_.time.real_dt;
    for (std::size_t i = 0; i < active_.size(); ++i) active_[i]->advance(dt);
}

// Each factor is clamped before the product, so a master of 2 cannot make up for a quiet source. A
// volume of 0.5, a master of 0.8 and an effects volume of 0.5 give 0.2. Pauses are not taken into
// account.
float AudioSystem::output_volume(const AudioSource& s) const {
    if (s.mute) return 0.0f;
    const float group = s.music ? music_volume : effects_volume;
    return std::clamp(s.volume, 0.0f, 1.0f) * std::clamp(master_volume, 0.0f, 1.0f) * std::clamp(group, 0.0f, 1.0f);
}

AudioSystem& audio() { return audio(engine()); }

AudioSystem& audio(Engine& e) {
    auto* a = e.system<AudioSystem>();
    if (!a) throw std::logic_error("the audio module is not registered");
    return *a;
}

namespace {

// Tries the path as given, then with .wav and .json added, and takes the first regular file. With
// no file at all a sound is synthesised from the asset's name, so a missing clip is not an error
// here.
std::shared_ptr<void> load_clip(Assets& a, const std::string& path) {
    std::filesystem::path full = a.resolve(path);
    std::error_code ec;
    std::string file;
    // Passing the error code makes a failed file check read as no file instead of throwing.
    for (const char* ext : {"", ".wav", ".json"})
        if (!full.empty() && std::filesystem::is_regular_file(a.resolve(path + ext), ec)) {
            file = path + ext;
            break;
        }
    std::shared_ptr<AudioClip> c;
    if (file.empty()) {
        // The seed is the low 16 bits of the path's hash, 0 to 65535, so within a run the same
        // path gets the same seed.
        c = synthesise_clip(recipe_for_name(asset_name(path)), static_cast<std::uint32_t>(std::hash<std::string>{}(path) & 0xffff));
    } else if (std::filesystem::path(file).extension() == ".json") {
        try {
            c = synthesise_clip(a.read_json(file));
        } catch (const std::invalid_argument& e) {
            // A message such as "notes: must be a list" is split at the first colon and space into
            // "notes" and "must be a list"; without one the whole text is the message and the
            // middle argument stays empty.
            std::string m = e.what();
            auto colon = m.find(": ");
            throw SceneError(file, colon == std::string::npos ? "" : m.substr(0, colon),
                             colon == std::string::npos ? m : m.substr(colon + 2));
        }
    } else {
        try {
            c = load_wav_clip(a.resolve(file).string());
        } catch (const std::runtime_error& e) {
            throw SceneError(file, "", std::string("cannot read the sound: ") + e.what());
        }
    }
    // The path is kept as it was asked for, without the extension tried above; the "clip" subject
    // reports this text.
    c->path = path;
    return c;
}

// Accepts a reference to the component itself or to an object carrying one. It throws rather than
// return null, so the subjects below use the result unchecked.
AudioSource* source_of(ScenarioContext& ctx, const std::string& ref) {
    Value v = ctx.resolve(ref);
    if (auto* s = dynamic_cast<AudioSource*>(v.component())) return s;
    if (v.is_object())
        if (auto* s = v.object()->get_component<AudioSource>()) return s;
    throw ScenarioFailure(ref + " is not an audio source or an object with one");
}

[[maybe_unused]] const bool audio_system_registered = [] {
    register_engine_module("audio", [](Engine& e) { return std::make_unique<AudioSystem>(e); });
    Assets::register_kind("audio_clip", load_clip);

    ScenarioRunner::register_subject("playing", [](ScenarioContext& ctx, const std::vector<std::string>& a) {
        if (a.size() != 1) throw ScenarioFailure("usage: playing REF");
        return Value(source_of(ctx, a[0])->is_playing());
    });
    ScenarioRunner::register_subject("audible", [](ScenarioContext& ctx, const std::vector<std::string>& a) {
        if (a.size() != 1) throw ScenarioFailure("usage: audible REF");
        return Value(source_of(ctx, a[0])->audible());
    });
    ScenarioRunner::register_subject("clip", [](ScenarioContext& ctx, const std::vector<std::string>& a) {
        if (a.size() != 1) throw ScenarioFailure("usage: clip REF");
        AudioSource* s = source_of(ctx, a[0]);
        return s->clip ? Value(s->clip->path) : Value();
    });
    ScenarioRunner::register_subject("plays", [](ScenarioContext& ctx, const std::vector<std::string>& a) {
        if (a.size() != 1) throw ScenarioFailure("usage: plays REF");
        // The counter also rises when a playing source is started again, which "playing" alone
        // cannot show.
        return Value(static_cast<long long>(source_of(ctx, a[0])->start_counter()));
    });
    ScenarioRunner::register_subject("audio.position", [](ScenarioContext& ctx, const std::vector<std::string>& a) {
        if (a.size() != 1) throw ScenarioFailure("usage: audio.position REF");
        return Value(source_of(ctx, a[0])->position());
    });
    ScenarioRunner::register_subject("audio.volume", [](ScenarioContext& ctx, const std::vector<std::string>& a) {
        if (a.size() != 1) throw ScenarioFailure("usage: audio.volume REF");
        // This is the level from output_volume, so a paused source still reports its volume while
        // a muted one reports 0.
        return Value(static_cast<double>(audio(ctx.engine()).output_volume(*source_of(ctx, a[0]))));
    });
    ScenarioRunner::register_subject("audio.paused", [](ScenarioContext& ctx, const std::vector<std::string>& a) {
        if (!a.empty()) throw ScenarioFailure("usage: audio.paused");
        return Value(audio(ctx.engine()).paused());
    });
    ScenarioRunner::register_command("audio.pause", [](ScenarioContext& ctx, const std::vector<std::string>& a) {
        if (a.size() != 1 || (a[0] != "true" && a[0] != "false")) throw ScenarioFailure("usage: audio.pause true|false");
        audio(ctx.engine()).set_paused(a[0] == "true");
    });
    return true;
}();

}  // namespace
}  // namespace tf
