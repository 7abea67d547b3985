/*
 * Runs scene objects and their components from creation to destruction, one frame at a time.
 * Objects enter through attach(), which puts them in the world and activates their tree;
 * run_frame() then calls systems, hooks, delayed calls and sequences in a fixed order. Destruction
 * is staged: destroy() queues, end_of_frame() runs the hooks, and collect_garbage() frees memory
 * once the lists of raw component pointers are swept. Hooks may add components or sequences while
 * those lists are walked, so the loops go by index up to a length taken beforehand. Scene changes
 * asked for during a frame also wait for its end.
 */
#include "platform/core/Engine.h"

#include <algorithm>
#include <atomic>
#include <chrono>

#include "platform/core/Assets.h"
#include "platform/core/Cloner.h"
#include "platform/core/Event.h"
#include "platform/core/HeapCount.h"
#include "platform/core/Log.h"
#include "platform/core/Reflection.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/Static.h"

namespace tf {
namespace {
// Not owned. Constructor, destructor, run_frame() and load_scene_now() point it at their own
// engine while they work, so hooks that call engine() reach the engine that is running them.
Engine* g_engine = nullptr;

// A function-local static is built on first use, so a registration made by a static initializer in
// another source file cannot come before the vector exists.
std::vector<std::function<void()>>& static_resets() {
    static std::vector<std::function<void()>> r;
    return r;
}

std::vector<std::pair<std::string, ModuleFactory>>& module_factories() {
    static std::vector<std::pair<std::string, ModuleFactory>> m;
    return m;
}

// The steady clock does not jump when the system time is changed; only differences between two
// readings mean anything.
double now_ms() {
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}
}  // namespace

// Throws when no engine is current; engine_if_running() returns null instead, for callers that can
// do without one.
Engine& engine() {
    if (!g_engine) throw std::runtime_error("no engine is running");
    return *g_engine;
}
Engine* engine_if_running() { return g_engine; }
void set_current_engine(Engine* e) { g_engine = e; }

PreferenceStore& prefs() {
    Engine& e = engine();
    if (!e.prefs) throw std::runtime_error("the preference store is not open");
    return *e.prefs;
}

// Registering a name again replaces the factory in its old place, so the order in which the
// constructor builds modules stays the same. Engines already built keep the modules they have.
void register_engine_module(const std::string& name, ModuleFactory factory) {
    for (auto& [n, f] : module_factories())
        if (n == name) {
            f = std::move(factory);
            return;
        }
    module_factories().emplace_back(name, std::move(factory));
}

void register_static_reset(std::function<void()> reset) { static_resets().push_back(std::move(reset)); }
// Registered callbacks run after the static fields are reset, in registration order, so a value
// set by a callback is the one that stays.
void reset_statics() {
    reset_static_fields();
    for (auto& r : static_resets()) r();
}

namespace {
// One counter serves all engines, so two engines never show the same version and a version
// remembered from one cannot match another. The first value given out is 1.
std::uint64_t next_systems_version() {
    static std::atomic<std::uint64_t> versions{0};
    return ++versions;
}
}  // namespace

// assets_ is built from assets_dir_, not from the parameter, which has been moved from by then.
// Members are initialised in declaration order, so assets_dir_ must stay declared before assets_.
Engine::Engine(std::filesystem::path assets_dir)
    : assets_dir_(std::move(assets_dir)), assets_(std::make_unique<Assets>(assets_dir_)) {
    TypeRegistry::get().link();
    // The frame's lists get room once, well over what a level keeps at a time (a fight's spent
    // shells waiting to go, its delayed calls), so that the first level's play finds them made.
    calls_.reserve(256);
    due_calls_.reserve(64);
    sequences_.reserve(64);
    timed_destroys_.reserve(256);
    // The destruction lists trade buffers each frame: all four get room.
    for (auto* list : {&pending_object_destroys_, &destroying_objects_}) list->reserve(64);
    for (auto* list : {&pending_component_destroys_, &destroying_components_}) list->reserve(64);
    destroy_tree_.reserve(64);
    graveyard_.reserve(64);
    parents_to_sweep_.reserve(64);
    dead_components_.reserve(64);
    detail::make_room_for_raises();
    Engine* previous = g_engine;
    // Module factories run with this engine current, so engine() already works inside them.
    g_engine = this;
    for (auto& [name, factory] : module_factories())
        if (auto m = factory(*this)) {
            // The system list keeps a plain pointer while modules_ owns the module, so the pointer
            // is taken before the move. A factory that returns null adds nothing.
            add_system(m.get());
            modules_.push_back(std::move(m));
        }
    // An engine that was already current stays so; only the first one built remains current after
    // its constructor.
    g_engine = previous ? previous : this;
}

// Objects go first, with their hooks, while systems and modules still exist to serve them;
// leftover sequences, the system list and the modules follow.
Engine::~Engine() {
    Engine* previous = g_engine;
    g_engine = this;
    tearing_down_ = true;
    unload_all(false);
    collect_garbage();
    // A stopped or finished sequence leaves an empty handle in its slot, so the test prevents
    // destroying a coroutine twice.
    for (auto& s : sequences_)
        if (s.handle) s.handle.destroy();
    sequences_.clear();
    systems_.clear();
    systems_version_ = next_systems_version();
    while (!modules_.empty()) modules_.pop_back();  // last registered goes first
    // Restoring the previous pointer when it is this engine would leave g_engine pointing at freed
    // memory.
    g_engine = previous == this ? nullptr : previous;
}

void Engine::abandon() {
    // No lifecycle calls: as if the process had been killed. Anchors still clear as objects free.
    tearing_down_ = true;
    // Destroying a coroutine runs the destructors of its locals, so it is done while the owning
    // components are still alive.
    for (auto& s : sequences_)
        if (s.handle) s.handle.destroy();
    sequences_.clear();
    calls_.clear();
    // These lists hold plain pointers into the objects, so they are emptied before roots_.clear()
    // frees what they point to.
    frame_list_.clear();
    late_list_.clear();
    unstarted_.clear();
    for (auto& r : roots_) r->mark_world(false);
    roots_.clear();
    systems_.clear();
    systems_version_ = next_systems_version();
    while (!modules_.empty()) modules_.pop_back();
}

// Adding a system twice keeps a single entry in its first position, but the version still changes.
// The list does not own the system.
void Engine::add_system(EngineSystem* s) {
    if (std::find(systems_.begin(), systems_.end(), s) == systems_.end()) systems_.push_back(s);
    systems_version_ = next_systems_version();
}
void Engine::remove_system(EngineSystem* s) {
    systems_.erase(std::remove(systems_.begin(), systems_.end(), s), systems_.end());
    systems_version_ = next_systems_version();
}

// Works without a component, or with one that has no object yet: the line then names only the
// moment and the error.
void Engine::report_fault(const Component* c, const char* moment, const std::exception& e) {
    if (c && c->object_ptr())
        log::error("{} on '{}' ({}): {}", c->class_name(), c->object().path(), moment, e.what());
    else
        log::error("({}): {}", moment, e.what());
}

// ---------------------------------------------------------------- lifecycle

void Engine::create_component(Component& c) {
    if (c.created_ || c.destroyed_) return;
    // Set before the hook runs, so a nested call for the same component returns at the guard
    // above.
    c.created_ = true;
    // Holds back on_first_frame(): a component created in frame 10 gets it in frame 11 at the
    // earliest.
    c.created_frame_ = time.frame;
    ++scene_changes_;
    // Joined before on_create() runs, so components created inside that hook come later in all
    // three lists.
    frame_list_.push_back(&c);
    late_list_.push_back(&c);
    unstarted_.push_back(&c);
    guarded(&c, "creation", [&] { c.on_create(); });
}

void Engine::activate_component(Component& c) {
    if (c.activated_ || c.destroyed_) return;
    // Set before the hook, so active_and_enabled() is already true inside on_activate().
    c.activated_ = true;
    ++scene_changes_;
    guarded(&c, "activation", [&] { c.on_activate(); });
}

void Engine::deactivate_component(Component& c) {
    if (!c.activated_) return;
    // Cleared before the hook, so a sequence started from on_deactivate() is refused by
    // start_sequence() instead of outliving the stop below.
    c.activated_ = false;
    ++scene_changes_;
    stop_sequences(c);
    guarded(&c, "deactivation", [&] { c.on_deactivate(); });
}

void Engine::activate_tree(SceneObject& o) {
    // A root has no parent to ask, so being in the world stands in for an active parent.
    bool parent_active = o.parent_ ? o.parent_->active_in_scene_ : o.in_world_;
    bool now = parent_active && o.active_self_ && o.in_world_;
    // An object that is already active ends the walk here, so its subtree is not visited again.
    if (!now || o.active_in_scene_) return;
    o.active_in_scene_ = true;
    // By index: a creation hook may add components or children.
    for (std::size_t i = 0; i < o.components_.size(); ++i) {
        if (!o.active_in_scene_) return;  // a hook switched the object off again
        Component& c = *o.components_[i];
        if (c.destroyed_) continue;
        if (!c.created_) create_component(c);
        // Every condition is tested again because on_create() may have disabled or destroyed the
        // component, or switched its object off.
        if (o.active_in_scene_ && c.enabled_ && !c.activated_ && !c.destroyed_) activate_component(c);
    }
    for (std::size_t i = 0; i < o.children_.size(); ++i) {
        if (!o.active_in_scene_) return;
        activate_tree(*o.children_[i]);
    }
}

void Engine::deactivate_tree(SceneObject& o) {
    if (!o.active_in_scene_) return;
    bool parent_active = o.parent_ ? o.parent_->active_in_scene_ : o.in_world_;
    // The caller changes the state first; an object that should still be active is left alone.
    if (parent_active && o.active_self_ && o.in_world_) return;
    // Cleared before the children are visited, since each child reads its parent's flag to decide
    // whether it must go inactive too.
    o.active_in_scene_ = false;
    for (std::size_t i = 0; i < o.components_.size(); ++i) deactivate_component(*o.components_[i]);
    for (std::size_t i = 0; i < o.children_.size(); ++i) deactivate_tree(*o.children_[i]);
}

// The one way an object joins the tree: under a parent (in the world only if the parent is) or as a
// root, which is always in the world.
SceneObject* Engine::attach(std::unique_ptr<SceneObject> o, SceneObject* parent) {
    SceneObject* raw = o.get();
    raw->parent_ = parent;
    if (parent) parent->children_.push_back(std::move(o));
    else roots_.push_back(std::move(o));
    if (!parent || parent->in_world_) {
        // Must come before activate_tree(), which does nothing for an object outside the world.
        // Under a parent outside the world neither runs, so no hooks are called.
        raw->mark_world(true);
        activate_tree(*raw);
    }
    return raw;
}

// ---------------------------------------------------------------- objects

SceneObject* Engine::create_object(std::string name, SceneObject* parent) {
    return attach(std::make_unique<SceneObject>(std::move(name)), parent);
}

SceneObject* Engine::instantiate(const SceneObject& original, SceneObject* parent) {
    CopyWorkScope booked;
    auto copy = Cloner::clone(original);
    // A copy of an object kept across scenes is not itself kept; keep_alive() has to be called for
    // it.
    copy->persistent_ = false;
    return copy_made(*attach(std::move(copy), parent));
}

SceneObject* Engine::instantiate(const SceneObject& original, const glm::vec3& position, const glm::quat& rotation,
                                 SceneObject* parent) {
    // Placed before it joins the world, so its creation hooks already see the final pose.
    CopyWorkScope booked;
    auto copy = Cloner::clone(original);
    copy->persistent_ = false;
    // Set ahead of attach() so that the parent is already known when the pose is given; attach()
    // stores the same value again.
    copy->parent_ = parent;
    copy->set_position(position);
    copy->set_rotation(rotation);
    return copy_made(*attach(std::move(copy), parent));
}

SceneObject* Engine::copy_made(SceneObject& copy) {
    // Called after attach(), so the creation hooks of the active parts have run by now. Copies
    // placed under a parent outside the world are not announced.
    if (copy.in_world_)
        for (EngineSystem* s : systems_) s->on_copy_made(copy);
    return &copy;
}

// Without a positive delay the object is queued and stays alive until end_of_frame(). A delay
// counts game time: 2 seconds at a time scale of 0.5 last about 4 real seconds. Queuing an object
// twice does no harm.
void Engine::destroy(SceneObject* o, float delay) {
    if (!o) return;
    if (delay > 0.0f) timed_destroys_.push_back({Ref<SceneObject>(o), {}, time.clock + delay});
    else pending_object_destroys_.emplace_back(o);
}

void Engine::destroy(Component* c, float delay) {
    if (!c) return;
    if (delay > 0.0f) timed_destroys_.push_back({{}, Ref<Component>(c), time.clock + delay});
    else pending_component_destroys_.emplace_back(c);
}

void Engine::keep_alive(SceneObject* o) {
    if (!o) return;
    // unload_all() looks only at the flag on roots, so keeping a child means keeping the whole
    // tree it belongs to.
    o->root()->persistent_ = true;
}

// Runs the hooks and cuts the handles but frees nothing: the caller must follow with
// unlink_destroyed() and then collect_garbage().
void Engine::destroy_now(SceneObject& o) {
    if (o.destroy_pending_) return;
    ++scene_changes_;
    // The subtree in a kept buffer (taken, so a nested call gets a fresh one): a spent shell's
    // destruction allocates nothing.
    std::vector<SceneObject*> tree;
    tree.swap(destroy_tree_);
    tree.clear();
    auto walk = [&tree](auto& self, SceneObject& n) -> void {
        tree.push_back(&n);
        for (auto& c : n.children_) self(self, *c);
    };
    // Parents are listed before their children, which is also the order of the hooks below.
    walk(walk, o);
    // Marked on the whole subtree before any hook runs, so a hook that destroys a part of it again
    // returns at the first test.
    for (SceneObject* n : tree) n->destroy_pending_ = true;
    // Deactivation for the whole subtree first, then destruction.
    if (o.active_in_scene_) {
        o.active_in_scene_ = false;
        for (SceneObject* n : tree) {
            n->active_in_scene_ = false;
            for (auto& c : n->components_) deactivate_component(*c);
        }
    }
    for (SceneObject* n : tree)
        for (auto& c : n->components_) {
            if (c->destroyed_) continue;
            stop_sequences(*c);
            // on_destroy() answers on_create(): a component whose object was never active had no
            // creation hook and gets no destruction hook.
            bool was_created = c->created_;
            c->destroyed_ = true;
            if (was_created) guarded(c.get(), "destruction", [&] { c->on_destroy(); });
            // Cleared after on_destroy(), so the anchor still leads to the component during its
            // own hook.
            c->anchor_->component = nullptr;
        }
    for (SceneObject* n : tree) {
        n->anchor_->object = nullptr;
        n->in_world_ = false;
    }
    // Lookups stop finding it now; it leaves its list in unlink_destroyed(), one sweep per list
    // for the whole batch (a find-and-erase per object made destroying many siblings quadratic).
    o.detached_ = true;
    if (!o.parent_) {
        roots_need_sweep_ = true;
    } else if (!o.parent_->children_need_sweep_) {
        // The flag puts a parent on the list once, however many of its children go: 50 destroyed
        // siblings cost one sweep.
        o.parent_->children_need_sweep_ = true;
        parents_to_sweep_.push_back(o.parent_);
    }
    update_list_dirty_ = true;
    tree.clear();
    // A nested call may have left its own buffer here; the roomier of the two is kept for next
    // time.
    if (tree.capacity() > destroy_tree_.capacity()) tree.swap(destroy_tree_);
}

void Engine::unlink_destroyed() {
    // Freed only after the lists that point into them are swept (collect_garbage).
    auto sweep = [this](std::vector<std::unique_ptr<SceneObject>>& list) {
        auto keep = list.begin();
        for (auto& p : list) {
            // Survivors close up in order: from A, B, C with B detached, B goes to the graveyard
            // and C moves to the second place. Until something is dropped a pointer is moved onto
            // itself, which unique_ptr allows.
            if (p->detached_) graveyard_.push_back(std::move(p));
            else *keep++ = std::move(p);
        }
        list.erase(keep, list.end());
    };
    // Children first: a parent destroyed in the same batch is still alive in the graveyard.
    for (SceneObject* parent : parents_to_sweep_) {
        sweep(parent->children_);
        parent->children_need_sweep_ = false;
    }
    parents_to_sweep_.clear();
    if (roots_need_sweep_) sweep(roots_);
    roots_need_sweep_ = false;
}

void Engine::destroy_component_now(Component& c) {
    if (c.destroyed_) return;
    ++scene_changes_;
    deactivate_component(c);
    stop_sequences(c);
    bool was_created = c.created_;
    c.destroyed_ = true;
    if (was_created) guarded(&c, "destruction", [&] { c.on_destroy(); });
    c.anchor_->component = nullptr;
    auto& list = c.object_->components_;
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &c; });
    if (it != list.end()) {
        // Moved rather than freed, because the frame lists may still point at it until
        // collect_garbage() sweeps them.
        dead_components_.push_back(std::move(*it));
        list.erase(it);
    }
    update_list_dirty_ = true;
}

// For "Tank/Turret/Gun" the root must be named "Tank" and find_child() gets "Turret/Gun". Roots
// may share a name, so one without the child does not end the search. Inactive roots are searched
// too.
SceneObject* Engine::find_object(std::string_view path) const {
    auto slash = path.find('/');
    std::string_view head = path.substr(0, slash);
    for (const auto& r : roots_) {
        if (r->name != head || r->detached_) continue;
        if (slash == std::string_view::npos) return r.get();
        if (SceneObject* o = r->find_child(path.substr(slash + 1))) return o;
    }
    return nullptr;
}

namespace {
void collect_tagged(SceneObject& o, std::string_view tag, std::vector<SceneObject*>& out) {
    // An inactive object hides its whole subtree, so tags are found only on active objects,
    // parents before children.
    if (!o.active_in_scene()) return;
    if (o.tag == tag) out.push_back(&o);
    for (std::size_t i = 0; i < o.children().size(); ++i) collect_tagged(*o.children()[i], tag, out);
}

template <class F>
void visit_components(SceneObject& o, bool include_inactive, F& fn) {
    if (!include_inactive && !o.active_in_scene()) return;
    // By index, with the size read again each time, because the callback may add components or
    // children.
    for (std::size_t i = 0; i < o.components().size(); ++i)
        if (!o.components()[i]->destroyed()) fn(*o.components()[i]);
    for (std::size_t i = 0; i < o.children().size(); ++i) visit_components(*o.children()[i], include_inactive, fn);
}
}  // namespace

std::vector<SceneObject*> Engine::find_objects_with_tag(std::string_view tag) const {
    std::vector<SceneObject*> out;
    for (const auto& r : roots_) collect_tagged(*r, tag, out);
    return out;
}

SceneObject* Engine::find_object_with_tag(std::string_view tag) const {
    auto all = find_objects_with_tag(tag);
    return all.empty() ? nullptr : all.front();
}

void Engine::for_each_component(const std::function<void(Component&)>& fn, bool include_inactive) const {
    for (std::size_t i = 0; i < roots_.size(); ++i) visit_components(*roots_[i], include_inactive, fn);
}

// ---------------------------------------------------------------- delayed calls and sequences

void Engine::schedule_call(Component& c, const OpInfo& op, float seconds) {
    // A negative delay counts as zero. The order number breaks ties between calls due at the same
    // moment.
    calls_.push_back({Ref<Component>(&c), &op, time.clock + std::max(0.0f, seconds), call_order_++});
}

// Calls being run have already left calls_, so an operation that asks about itself gets false
// unless it was scheduled again.
bool Engine::call_pending(const Component& c, std::string_view op) const {
    for (const auto& call : calls_)
        if (call.target.get() == &c && call.op->name == op) return true;
    return false;
}

void Engine::run_due_calls() {
    // Most frames have calls waiting for later and none due: nothing to rebuild then.
    bool any_due = false;
    // An entry whose target is gone counts as due, so that it gets cleared out. The small
    // tolerance lets a call run on time when rounding leaves the clock a hair short.
    for (const auto& call : calls_) any_due = any_due || !call.target || call.due <= time.clock + 1e-9;
    if (!any_due) return;
    // The due list is taken out while it runs (calls may schedule more) and given back with its
    // capacity, and the waiting calls close up in place: periodic calls allocate nothing.
    std::vector<DelayedCall> due = std::move(due_calls_);
    due.clear();
    std::size_t kept = 0;
    for (auto& call : calls_) {
        if (!call.target) continue;  // its component was destroyed
        if (call.due <= time.clock + 1e-9) due.push_back(std::move(call));
        else calls_[kept++] = std::move(call);
    }
    calls_.erase(calls_.begin() + static_cast<std::ptrdiff_t>(kept), calls_.end());  // new calls are appended
    // Earliest first, then in scheduling order: calls due at 3.0 (order 7), 2.5 (order 9) and 3.0
    // (order 4) run as 9, 4, 7.
    std::sort(due.begin(), due.end(), [](const DelayedCall& a, const DelayedCall& b) {
        return a.due != b.due ? a.due < b.due : a.order < b.order;
    });
    // A call scheduled from here lands in calls_ and waits for the next frame even with zero
    // delay, so an operation that reschedules itself cannot loop forever.
    for (auto& call : due) {
        Component* c = call.target.get();
        if (!c) continue;
        guarded(c, "delayed call", [&] { call.op->call(*c, Value()); });
    }
    due.clear();
    due_calls_ = std::move(due);
}

void Engine::start_sequence(Component& owner, Sequence seq) {
    // From here the engine owns the coroutine: each way out must either store the handle or
    // destroy it.
    Sequence::Handle h = seq.release();
    if (!h) return;
    if (owner.destroyed_ || !owner.activated_) {
        // Like starting one on a switched-off component: nothing to run it for.
        log::warn("{} on '{}': timed sequence not started, the component is not active", owner.class_name(),
                  owner.object_ ? owner.object_->name : "?");
        h.destroy();
        return;
    }
    h.promise().owner = &owner;
    sequences_.push_back({h, &owner, false, true});
    std::size_t idx = sequences_.size() - 1;
    owner.running_sequences_++;
    h.resume();
    // Looked up by index only after the resume, because a sequence started inside it may have made
    // the vector move its storage.
    SequenceSlot& slot = sequences_[idx];
    slot.running = false;
    if (slot.dead || slot.handle.done()) {
        // stop_sequences() has already lowered the count for a slot marked dead, so only a
        // sequence that ended by itself is counted off here.
        if (!slot.dead) owner.running_sequences_--;
        slot.handle.destroy();
        slot.handle = {};
        slot.dead = true;
    }
}

void Engine::stop_sequences(Component& owner) {
    if (owner.running_sequences_ == 0) return;
    for (auto& s : sequences_) {
        if (s.dead || s.owner != &owner) continue;
        // The slot stays in the vector until collect_garbage(), so indexes held by running loops
        // remain correct.
        s.dead = true;
        owner.running_sequences_--;
        if (!s.running) {  // a sequence that stops its own owner is freed after its resume returns
            s.handle.destroy();
            s.handle = {};
        }
    }
}

void Engine::resume_sequences() {
    // Sequences started during this loop have already run up to their first wait, so they are left
    // for the next frame.
    std::size_t n = sequences_.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (sequences_[i].dead) continue;
        auto& p = sequences_[i].handle.promise();
        if (time.frame < p.not_before) continue;
        bool ready = false;
        switch (p.wait) {
            case WaitKind::none:
            case WaitKind::next_frame: ready = true; break;
            // Game time follows the time scale and real time does not: at scale 0 a game_time wait
            // stands still while a real_time wait still ends.
            case WaitKind::game_time: ready = time.clock + 1e-9 >= p.until; break;
            case WaitKind::real_time: ready = time.real_clock + 1e-9 >= p.until; break;
            case WaitKind::condition: {
                Component* owner = sequences_[i].owner;
                guarded(owner, "timed sequence condition", [&] { ready = !p.condition || p.condition(); });
                break;
            }
        }
        if (!ready || sequences_[i].dead) continue;
        sequences_[i].running = true;
        Sequence::Handle h = sequences_[i].handle;
        h.resume();
        SequenceSlot& slot = sequences_[i];  // re-fetched: the resume may have started new sequences
        slot.running = false;
        if (slot.dead || h.done()) {
            if (!slot.dead) slot.owner->running_sequences_--;
            h.destroy();
            slot.handle = {};
            slot.dead = true;
        }
    }
}

void Engine::collect_garbage() {
    if (update_list_dirty_) {
        auto drop = [](std::vector<Component*>& list, std::uint8_t idle) {
            // Besides destroyed components, those whose hook turned out to be the empty base
            // version leave for good.
            list.erase(std::remove_if(list.begin(), list.end(),
                                      [idle](Component* c) { return c->destroyed_ || (c->idle_hooks_ & idle); }),
                       list.end());
        };
        drop(frame_list_, Component::kIdleFrame);
        drop(late_list_, Component::kIdleLate);
        unstarted_.erase(std::remove_if(unstarted_.begin(), unstarted_.end(), [](Component* c) { return c->destroyed_; }),
                         unstarted_.end());
        update_list_dirty_ = false;
    }
    sequences_.erase(std::remove_if(sequences_.begin(), sequences_.end(), [](const SequenceSlot& s) { return s.dead; }),
                     sequences_.end());
    // Freed last: the lists above tested flags inside these components and must not point at them
    // any longer.
    graveyard_.clear();
    dead_components_.clear();
}

// ---------------------------------------------------------------- the frame

void Engine::run_frame(float real_seconds) {
    Engine* previous = g_engine;
    g_engine = this;
    in_frame_ = true;
    double t0 = now_ms();

    time.frame++;
    // A negative time becomes 0 and a long stall is cut to max_real_dt, so the game falls behind
    // real time instead of leaping ahead.
    time.real_dt = std::clamp(real_seconds, 0.0f, time.max_real_dt);
    time.real_clock += time.real_dt;
    time.dt = time.real_dt * time.time_scale;
    time.clock += time.dt;

    // 1. input
    input.begin_frame();
    // A system must not add or remove systems from inside these calls, since that would invalidate
    // the loop over the list.
    for (EngineSystem* s : systems_) s->on_frame_begin();

    // 2. fixed steps
    double tp = now_ms();
    if (time.time_scale > 0.0f && time.fixed_step > 0.0f) {
        time.fixed_accumulator += time.dt;
        int steps = 0;
        // Whole steps are taken and the rest is carried over: with a step of 0.02 and 0.05
        // accumulated, two steps run and 0.01 waits for the next frame.
        while (time.fixed_accumulator + 1e-9 >= time.fixed_step && steps < time.max_fixed_steps) {
            time.fixed_accumulator -= time.fixed_step;
            ++steps;
            for (EngineSystem* s : systems_) s->on_fixed_step(time.fixed_step);
        }
        // Time still owed after the step limit is dropped, or a slow frame would load the next
        // with even more steps. With a limit of 5 and a step of 0.02, 0.15 runs 5 steps and the
        // remaining 0.05 is forgotten.
        if (steps == time.max_fixed_steps && time.fixed_accumulator >= time.fixed_step) time.fixed_accumulator = 0.0;
    }
    double physics = now_ms() - tp;

    // 3. first-frame calls (components created before this frame), in creation order. Only the
    // components still waiting are visited: a sweep of every component each frame cost a settled
    // scene a third pass over memory on top of its two calls per component.
    std::size_t n = unstarted_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = unstarted_[i];
        if (c->destroyed_ || c->started_ || !c->activated_ || c->created_frame_ >= time.frame) continue;
        // Set before the call, so a hook that throws is not called a second time.
        c->started_ = true;
        guarded(c, "first frame", [&] { c->on_first_frame(); });
    }
    if (n > 0)  // the started leave; the inactive, the new and the destroyed (until collected) stay
        unstarted_.erase(std::remove_if(unstarted_.begin(), unstarted_.end(), [](Component* c) { return c->started_; }),
                         unstarted_.end());
    // 4. every-frame calls. A component whose class has no every-frame or late call marks itself
    // on its first one and leaves the list at the end of the frame.
    n = frame_list_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = frame_list_[i];
        // started_ guarantees that on_first_frame() comes before the first on_frame(); both can
        // happen in the same frame.
        if (c->destroyed_ || !c->started_ || !c->activated_) continue;
        guarded(c, "every frame", [&] { c->on_frame(); });
        if (c->idle_hooks_ & Component::kIdleFrame) update_list_dirty_ = true;
    }

    // 5. delayed calls that are due, 6. sequences
    run_due_calls();
    // Runs after the every-frame and delayed calls and before the late ones, so late hooks see
    // what the sequences changed.
    resume_sequences();

    // 7. late calls
    n = late_list_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = late_list_[i];
        if (c->destroyed_ || !c->started_ || !c->activated_) continue;
        guarded(c, "late every frame", [&] { c->on_late_frame(); });
        if (c->idle_hooks_ & Component::kIdleLate) update_list_dirty_ = true;
    }
    // Everything since the start of the frame except the fixed steps, so input and the systems'
    // frame start count as logic.
    double logic = now_ms() - t0 - physics;

    // 8. drawing
    double td = now_ms();
    for (EngineSystem* s : systems_) s->on_draw();
    double draw = now_ms() - td;

    // 9. end of frame
    end_of_frame();
    for (EngineSystem* s : systems_) s->on_frame_end();
    // Work done in end_of_frame(), such as destruction and scene loading, is in none of the three
    // figures.
    stats = {logic, physics, draw};
    in_frame_ = false;
    g_engine = previous ? previous : this;
}

void Engine::end_of_frame() {
    // Compacted in place, and the destroy lists swapped with kept buffers: while spent shells wait
    // out their time, a frame allocates nothing here.
    std::size_t kept = 0;
    for (auto& d : timed_destroys_) {
        // Due entries move to the pending lists and are destroyed below in this same frame. An
        // entry whose target is already gone matches neither branch and is dropped.
        if (d.due <= time.clock + 1e-9) {
            if (d.object) pending_object_destroys_.push_back(d.object);
            if (d.component) pending_component_destroys_.push_back(d.component);
        } else if (d.object || d.component) {
            if (&timed_destroys_[kept] != &d) timed_destroys_[kept] = std::move(d);
            ++kept;
        }
    }
    timed_destroys_.erase(timed_destroys_.begin() + static_cast<std::ptrdiff_t>(kept), timed_destroys_.end());
    // Destruction hooks may ask for more destructions: run until none are left.
    while (!pending_object_destroys_.empty() || !pending_component_destroys_.empty()) {
        // After the swap, hooks add to the emptied pending list while this one is walked; the
        // outer loop picks those up in its next round.
        destroying_components_.swap(pending_component_destroys_);
        for (auto& c : destroying_components_)
            if (Component* p = c.get()) destroy_component_now(*p);
        destroying_components_.clear();
        destroying_objects_.swap(pending_object_destroys_);
        for (auto& o : destroying_objects_)
            if (SceneObject* p = o.get()) destroy_now(*p);
        destroying_objects_.clear();
        unlink_destroyed();
    }
    collect_garbage();

    if (async_progress_) {
        ++async_frames_;
        // Progress shows 0.225, 0.45 and 0.675 over the first three frames, and the load itself
        // happens in the fourth.
        constexpr int frames_to_load = 4;
        if (async_frames_ >= frames_to_load) {
            // Taken out before loading, so a creation hook in the new scene can start another
            // asynchronous load without having it wiped afterwards.
            auto progress = std::move(async_progress_);
            async_progress_.reset();
            perform_scene_load(async_scene_, progress);
        } else {
            async_progress_->progress = 0.9f * static_cast<float>(async_frames_) / frames_to_load;
        }
    }
    // Comes after the asynchronous load, so when both fall in one frame the scene requested here
    // is the one that remains.
    if (!requested_scene_.empty()) {
        std::string name = std::move(requested_scene_);
        requested_scene_.clear();
        perform_scene_load(name, nullptr);
    }
}

// ---------------------------------------------------------------- scenes

void Engine::set_build(std::vector<SceneEntry> scenes) { build_ = std::move(scenes); }

int Engine::scene_index(std::string_view name) const {
    for (std::size_t i = 0; i < build_.size(); ++i)
        if (build_[i].name == name) return static_cast<int>(i);
    return -1;
}

// Only notes the name: the running hooks finish in the old scene and the load happens in
// end_of_frame(). Of several requests in one frame the last wins.
bool Engine::load_scene(std::string_view name) {
    if (scene_index(name) < 0) {
        log::error("scene '{}' is not in the build list; staying in '{}'", name, active_scene_);
        return false;
    }
    requested_scene_ = std::string(name);
    return true;
}

bool Engine::load_scene(int index) {
    if (index < 0 || index >= static_cast<int>(build_.size())) {
        log::error("scene index {} is not in the build list (it has {} scenes); staying in '{}'", index, build_.size(),
                   active_scene_);
        return false;
    }
    return load_scene(build_[static_cast<std::size_t>(index)].name);
}

std::shared_ptr<SceneLoadProgress> Engine::load_scene_async(std::string_view name) {
    auto p = std::make_shared<SceneLoadProgress>();
    if (scene_index(name) < 0) {
        log::error("scene '{}' is not in the build list; staying in '{}'", name, active_scene_);
        // Reported as finished as well as failed, so a caller waiting for done does not wait
        // forever.
        p->failed = true;
        p->done = true;
        return p;
    }
    if (async_progress_) async_progress_->failed = async_progress_->done = true;  // superseded
    async_progress_ = p;
    async_scene_ = std::string(name);
    async_frames_ = 0;
    return p;
}

// Loads at once instead of at the end of the frame, so objects of the old scene that are not
// persistent are already freed when it returns. With an error pointer a failure is handed back
// rather than logged, and success sets it to an empty text.
bool Engine::load_scene_now(std::string_view name, std::string* error) {
    Engine* previous = g_engine;
    g_engine = this;
    std::string msg;
    if (scene_index(name) < 0) {
        msg = "scene '" + std::string(name) + "' is not in the build list";
        if (!error) log::error("{}", msg);
    } else {
        auto p = std::make_shared<SceneLoadProgress>();
        perform_scene_load(std::string(name), p, error == nullptr);
        if (p->failed) msg = last_load_error_;
    }
    g_engine = previous ? previous : this;
    if (error) *error = msg;
    return msg.empty();
}

void Engine::perform_scene_load(const std::string& name, const std::shared_ptr<SceneLoadProgress>& progress,
                                bool log_failure) {
    // The name must be in the build list: scene_index() gives -1 for others, which is no valid
    // position.
    const SceneEntry& entry = build_[static_cast<std::size_t>(scene_index(name))];
    SceneLoader loader(*this);
    SceneLoader::Result result;
    try {
        // Read before anything is unloaded, so a file that fails with SceneError leaves the
        // current scene running untouched.
        result = loader.load_scene_file(entry.file);
    } catch (const SceneError& e) {
        last_load_error_ = e.what();
        if (log_failure) log::error("cannot load scene '{}': {}", name, e.what());
        if (progress) progress->failed = progress->done = true;
        return;
    }
    unload_all(true);
    collect_garbage();
    // Set before the new roots are attached, so their creation hooks already see the new scene's
    // name.
    active_scene_ = name;
    for (auto& apply : result.apply) apply();
    // Roots join one at a time, hooks included, so a creation hook in the first cannot yet find
    // the second through find_object().
    for (auto& r : result.roots) attach(std::move(r), nullptr);
    scenes_loaded_++;
    for (EngineSystem* s : systems_) s->on_scene_loaded();
    if (progress) {
        progress->progress = 1.0f;
        progress->done = true;
    }
    log::debug("scene '{}' loaded", name);
}

void Engine::unload_all(bool keep_persistent) {
    // Collected up front because hooks may change roots_ during the destruction, and as handles
    // because a hook may have destroyed another doomed root already.
    std::vector<Ref<SceneObject>> doomed;
    for (auto& r : roots_)
        if (!keep_persistent || !r->persistent_) doomed.emplace_back(r.get());
    for (auto& d : doomed)
        if (SceneObject* o = d.get()) destroy_now(*o);
    // The objects now sit in the graveyard; both callers follow with collect_garbage() to free
    // them.
    unlink_destroyed();
}

}  // namespace tf
