#pragma once
// The engine: owns the loaded scene objects, runs the frame, schedules delayed calls, timed
// sequences and destructions, and loads scenes from the build list. There is one engine per app
// run; game code reaches it with tf::engine().
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Input.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"

namespace tf {

class PreferenceStore;
class SceneLoader;
class Assets;
struct OpInfo;

// Subsystems that hook into fixed moments of the frame (physics, drawing, audio output...).
class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    virtual void on_frame_begin() {}
    virtual void on_fixed_step(float /*step*/) {}
    virtual void on_draw() {}
    virtual void on_frame_end() {}
    virtual void on_scene_loaded() {}
    // A template copy has just joined the scene (active or not): systems build what it needs now,
    // so the copy's cost falls in the call that made it.
    virtual void on_copy_made(SceneObject& /*copy*/) {}
};

// Engine modules (physics, looks, audio, UI...) register a factory once per process; every engine
// makes one instance of each at construction, in registration order, and owns it. Modules are
// systems, so they also receive the frame hooks.
using ModuleFactory = std::function<std::unique_ptr<EngineSystem>(Engine&)>;
void register_engine_module(const std::string& name, ModuleFactory factory);

struct SceneEntry {
    std::string name;
    std::string file;  // relative to assets/
};

// Progress of a background load: 0 to 1; done once the new scene is in place.
struct SceneLoadProgress {
    float progress = 0.0f;
    bool done = false;
    bool failed = false;
};

struct FrameStats {
    double logic_ms = 0.0, physics_ms = 0.0, draw_ms = 0.0;
};

class Engine {
public:
    explicit Engine(std::filesystem::path assets_dir);
    ~Engine();  // normal exit: destroys every object with its lifecycle calls
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // ---- time, input, services ----
    Time time;
    Input input;
    PreferenceStore* prefs = nullptr;  // owned by the app
    bool dev_environment = false;
    bool quit_requested = false;  // the app ends after this frame, through its normal exit
    FrameStats stats;
    // The app's window gained (true) or lost (false) the input focus. Declared before the modules,
    // so it outlives the audio system that listens to it.
    Event<bool> focus_changed{"focus changed"};

    const std::filesystem::path& assets_dir() const { return assets_dir_; }
    Assets& assets() { return *assets_; }
    void add_system(EngineSystem* s);
    void remove_system(EngineSystem* s);
    // Per-frame callers (every ray cast asks for the physics) find their system without a cast:
    // each system type remembers where it was found, for as long as the list of systems stands.
    template <class S> S* system() const {
        struct Found {
            std::uint64_t systems = 0;
            S* system = nullptr;
        };
        thread_local Found found;
        if (found.systems == systems_version_) return found.system;
        S* hit = nullptr;
        for (EngineSystem* s : systems_)
            if ((hit = dynamic_cast<S*>(s))) break;
        found = {systems_version_, hit};
        return hit;
    }

    // ---- the frame ----
    // Runs one frame that took `real_seconds` of real time.
    void run_frame(float real_seconds);
    bool in_frame() const { return in_frame_; }

    // ---- objects ----
    SceneObject* create_object(std::string name, SceneObject* parent = nullptr);
    // Deep copy of `original` and its subtree; handles inside the subtree point at the copies.
    SceneObject* instantiate(const SceneObject& original, SceneObject* parent = nullptr);
    SceneObject* instantiate(const SceneObject& original, const glm::vec3& position, const glm::quat& rotation,
                             SceneObject* parent = nullptr);
    // Destruction takes effect at the end of the frame (or `delay` seconds of game time later).
    void destroy(SceneObject* o, float delay = 0.0f);
    void destroy(Component* c, float delay = 0.0f);
    // The object's root survives scene loads.
    void keep_alive(SceneObject* o);

    const std::vector<std::unique_ptr<SceneObject>>& roots() const { return roots_; }
    SceneObject* find_object(std::string_view path) const;  // "Root/Child", any loaded root
    std::vector<SceneObject*> find_objects_with_tag(std::string_view tag) const;  // active ones
    SceneObject* find_object_with_tag(std::string_view tag) const;
    template <class T> T* find_first(bool include_inactive = false) const;
    template <class T> std::vector<T*> find_all(bool include_inactive = false) const;
    // The same into `out` (emptied first), reusing its memory: for lookups made every frame.
    template <class T> void find_all(std::vector<T*>& out, bool include_inactive = false) const;
    // Calls fn(T&) for each one found, allocating nothing.
    template <class T, class F> void visit_all(F&& fn, bool include_inactive = false) const;
    // Moves on whenever what visit_all would find may have changed: a component created, switched
    // on or off, destroyed, an object destroyed or moved to another parent. Lookups made often (the
    // pilot's route) walk the scene again only when it moved on.
    std::uint64_t scene_changes() const { return scene_changes_; }
    void for_each_component(const std::function<void(Component&)>& fn, bool include_inactive = true) const;

    // ---- scenes ----
    void set_build(std::vector<SceneEntry> scenes);
    const std::vector<SceneEntry>& build() const { return build_; }
    int scene_index(std::string_view name) const;  // -1 when not in the build
    // Requests take effect at the end of the frame. Unknown scenes are refused with a log line.
    bool load_scene(std::string_view name);
    bool load_scene(int index);
    std::shared_ptr<SceneLoadProgress> load_scene_async(std::string_view name);
    // Loads at once, outside a frame (start-up and tools). Returns false with the message in
    // `error` (the caller tells it) or, without one, logged.
    bool load_scene_now(std::string_view name, std::string* error = nullptr);
    const std::string& active_scene_name() const { return active_scene_; }
    int active_scene_index() const { return scene_index(active_scene_); }
    std::uint64_t scenes_loaded() const { return scenes_loaded_; }

    // ---- delayed calls and sequences (components use their own helpers) ----
    void schedule_call(Component& c, const OpInfo& op, float seconds);
    bool call_pending(const Component& c, std::string_view op) const;
    void start_sequence(Component& owner, Sequence seq);
    void stop_sequences(Component& owner);

    // Reports an exception escaping a component call, naming the component and the moment.
    void report_fault(const Component* c, const char* moment, const std::exception& e);
    // Runs fn as a call into component c, catching and reporting faults.
    template <class F> void guarded(Component* c, const char* moment, F&& fn);

    // Abrupt end (as by a kill): frees everything without lifecycle calls and without saving.
    void abandon();

private:
    friend class SceneObject;
    friend class Component;
    friend class SceneLoader;
    friend class Cloner;

    struct DelayedCall {
        Ref<Component> target;
        const OpInfo* op;
        double due;
        std::uint64_t order;
    };
    struct SequenceSlot {
        Sequence::Handle handle;
        Component* owner;
        bool dead = false;
        bool running = false;
    };
    struct TimedDestroy {
        Ref<SceneObject> object;
        Ref<Component> component;
        double due;
    };

    template <class T> static T* find_first_in(const SceneObject& o, bool include_inactive);
    SceneObject* attach(std::unique_ptr<SceneObject> o, SceneObject* parent);
    void run_creation(SceneObject& o);             // creation + activation for an object newly active
    void activate_tree(SceneObject& o);            // after active_in_scene turned true
    void deactivate_tree(SceneObject& o);          // after active_in_scene turned false
    void create_component(Component& c);
    void activate_component(Component& c);
    void deactivate_component(Component& c);
    void destroy_now(SceneObject& o);
    SceneObject* copy_made(SceneObject& copy);
    void unlink_destroyed();
    void destroy_component_now(Component& c);
    void end_of_frame();
    void perform_scene_load(const std::string& name, const std::shared_ptr<SceneLoadProgress>& progress,
                            bool log_failure = true);
    void unload_all(bool keep_persistent);
    void resume_sequences();
    void run_due_calls();
    void collect_garbage();

    std::filesystem::path assets_dir_;
    std::unique_ptr<Assets> assets_;
    std::vector<std::unique_ptr<SceneObject>> roots_;
    // Created components, in creation order, less those found not to override the phase's hook.
    std::vector<Component*> frame_list_;
    std::vector<Component*> late_list_;
    std::vector<Component*> unstarted_;  // created components whose first frame is still to come
    bool update_list_dirty_ = false;     // a destroyed or idle component is still listed
    std::vector<DelayedCall> calls_;
    std::vector<DelayedCall> due_calls_;  // run_due_calls' buffer, kept for its capacity
    std::uint64_t call_order_ = 0;
    std::vector<SequenceSlot> sequences_;
    std::vector<TimedDestroy> timed_destroys_;
    std::vector<Ref<SceneObject>> pending_object_destroys_;
    std::vector<Ref<Component>> pending_component_destroys_;
    std::vector<Ref<SceneObject>> destroying_objects_;    // end_of_frame's buffers, kept for their capacity
    std::vector<Ref<Component>> destroying_components_;
    std::vector<EngineSystem*> systems_;
    std::vector<std::unique_ptr<EngineSystem>> modules_;
    std::vector<SceneObject*> destroy_tree_;  // destroy_now's buffer, kept for its capacity
    std::vector<std::unique_ptr<SceneObject>> graveyard_;  // unlinked this frame, freed after the sweep
    std::vector<SceneObject*> parents_to_sweep_;            // have destroyed children still listed
    bool roots_need_sweep_ = false;                         // destroyed roots are still listed
    std::vector<std::unique_ptr<Component>> dead_components_;
    std::string last_load_error_;
    std::vector<SceneEntry> build_;
    std::string active_scene_;
    std::string requested_scene_;
    std::shared_ptr<SceneLoadProgress> async_progress_;
    std::string async_scene_;
    int async_frames_ = 0;
    std::uint64_t scenes_loaded_ = 0;
    bool in_frame_ = false;
    bool tearing_down_ = false;
    std::uint64_t scene_changes_ = 0;
    // Unique across every engine's every list of systems, so a remembered lookup never matches
    // another engine (or a later one at the same address).
    std::uint64_t systems_version_ = 0;
};

// The running engine. Throws when none runs (a programming error in tools, never in play).
Engine& engine();
Engine* engine_if_running();
void set_current_engine(Engine* e);

// Shortcuts used all over game code.
inline Time& game_time() { return engine().time; }
PreferenceStore& prefs();

// A scenario script or a restart starts from a clean process state: every static declared with
// TF_STATIC (platform/core/Static.h) returns to its initial value, and the engine's services (the
// SDK stand-ins, the app services), which are whole objects rather than fields, register a hook
// that resets them.
void register_static_reset(std::function<void()> reset);
void reset_statics();

template <class F>
void Engine::guarded(Component* c, const char* moment, F&& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        report_fault(c, moment, e);
    }
}

// Tree walks without allocation: game code may look components up every frame.
template <class T>
T* Engine::find_first_in(const SceneObject& o, bool include_inactive) {
    if ((!include_inactive && !o.active_in_scene()) || o.destroy_pending()) return nullptr;
    if (T* t = o.get_component<T>(); t && (include_inactive || t->enabled())) return t;
    for (const auto& ch : o.children())
        if (T* t = find_first_in<T>(*ch, include_inactive)) return t;
    return nullptr;
}

template <class T>
T* Engine::find_first(bool include_inactive) const {
    for (const auto& r : roots_)
        if (T* t = find_first_in<T>(*r, include_inactive)) return t;
    return nullptr;
}

template <class T, class F>
void Engine::visit_all(F&& fn, bool include_inactive) const {
    struct Walk {
        F& fn;
        bool include_inactive;
        void operator()(const SceneObject& o) const {
            if ((!include_inactive && !o.active_in_scene()) || o.destroy_pending()) return;
            for (const auto& c : o.components())
                if (T* t = dynamic_cast<T*>(c.get()); t && !c->destroyed() && (include_inactive || t->enabled())) fn(*t);
            for (const auto& ch : o.children()) (*this)(*ch);
        }
    };
    const Walk walk{fn, include_inactive};
    for (const auto& r : roots_) walk(*r);
}

template <class T>
void Engine::find_all(std::vector<T*>& out, bool include_inactive) const {
    out.clear();
    visit_all<T>([&out](T& t) { out.push_back(&t); }, include_inactive);
}

template <class T>
std::vector<T*> Engine::find_all(bool include_inactive) const {
    std::vector<T*> out;
    find_all(out, include_inactive);
    return out;
}

}  // namespace tf
