/*
 * Animates each object's pose from a target pose and a queue of keyframes. push_keyframe fixes the
 * pose the animation passes through, and the caller then edits target fields, which become the new
 * end pose. Because of that order, changing target without pushing first jumps rather than
 * animates. update_pose interpolates current from the clock and empties the queue once the clock
 * passes target.time. The initialisers and button effects build on these two calls.
 */
#include "scene/scene_object.h"

#include <cmath>
#include <cstring>

#include "app/game_clock.h"
#include "scene/scene_state.h"

namespace {

// Half a turn as the easing curve uses it; not quite pi on purpose: the
// end pose is reached exactly when the animation ends, whatever the curve.
constexpr double EASE_HALF_TURN = 3.1415;

// Index of time in the pose order. It is skipped while interpolating, because current.time is not
// kept.
constexpr int POSE_TIME = 6;

// game_clock.now() is divided by 1000 to give seconds.
double clock_seconds() { return game_clock.now() / 1000.0; }

// Only position is eased; flip, spin, scale, marker, brightness and ghost change linearly.
bool is_eased(int i) { return i <= 2; }  // x, y, z

}  // namespace

double& pose_value(Keyframe& k, int i) {
    switch (i) {
    case 0: return k.x;
    case 1: return k.y;
    case 2: return k.z;
    case 3: return k.flip;
    case 4: return k.spin;
    case 5: return k.scale;
    case 6: return k.time;
    case 7: return k.marker;
    case 8: return k.brightness;
    default: return k.ghost;
    }
}

// The const_cast only reuses the switch for reading; nothing is written through it.
double pose_value(const Keyframe& k, int i) { return pose_value(const_cast<Keyframe&>(k), i); }

// The pair to blend is the first key whose time is not before now, together with its predecessor.
// If no key qualifies, the last key is blended with target. Only the first MAX_KEYFRAMES entries
// are read. Example: keys at 10.0 and 10.25, target at 10.45, now 10.3. No key is at or after now,
// so a = keys[1], b = target and t = 0.05 / 0.2 = 0.25.
void update_pose(SceneObject& obj) {
    if (obj.key_count <= 0) {
        obj.current = obj.target;
        return;
    }
    const double now = clock_seconds();
    if (now > obj.target.time) {
        obj.key_count = 0;
        obj.current = obj.target;
        return;
    }
    if (now <= obj.keys[0].time) {
        obj.current = obj.keys[0];
        return;
    }
    const int count = obj.key_count > MAX_KEYFRAMES ? MAX_KEYFRAMES : obj.key_count;
    const Keyframe* a = &obj.keys[count - 1];
    const Keyframe* b = &obj.target;
    for (int k = 1; k < count; ++k) {
        if (obj.keys[k].time >= now) {
            a = &obj.keys[k - 1];
            b = &obj.keys[k];
            break;
        }
    }
    const double t = (now - a->time) / (b->time - a->time);
    // Example: t = 0.25 gives e = 0.5 + 0.5 * sin(-0.785), about 0.146, so position starts slowly.
    // t = 0.5 gives exactly 0.5.
    const double e = 0.5 + 0.5 * std::sin((t - 0.5) * EASE_HALF_TURN);
    for (int i = 0; i < POSE_VALUES; ++i) {
        if (i == POSE_TIME) continue;
        const double f = is_eased(i) ? e : t;
        pose_value(obj.current, i) = pose_value(*a, i) + f * (pose_value(*b, i) - pose_value(*a, i));
    }
}

// The first push snapshots the present pose as keys[0] at now and sets the end to now + duration.
// Each later push appends the current target, the previous end pose, and extends the end by
// duration. When the queue is full the call changes nothing. Example: lower_button pushes 0.4 and
// then 0.2, so the button holds its pose for 0.4 s and then moves over 0.2 s.
void push_keyframe(SceneObject& obj, double duration) {
    if (obj.key_count <= 0) {
        update_pose(obj);
        obj.keys[0] = obj.current;
        obj.keys[0].time = clock_seconds();
        obj.key_count = 1;
        obj.target.time = clock_seconds() + duration;
    } else if (obj.key_count < MAX_KEYFRAMES) {
        obj.keys[obj.key_count] = obj.target;
        obj.key_count += 1;
        obj.target.time += duration;
    }
}

void turn_face_up(SceneObject& obj) {
    if (obj.target.flip != 0.0) {  // NaN counts as not 0
        // The flip to 0 takes a quarter second.
        push_keyframe(obj, 0.25);
        obj.target.flip = 0.0;
    }
}

double animation_end_time(const SceneObject& obj) { return obj.target.time; }

void reset_scene_object(GameObject& obj) {
    // With key_count 0, the next update_pose copies target straight into current.
    obj.key_count = 0;
    obj.target.z = 0;
    obj.target.flip = 0;
    obj.target.spin = 0;
    obj.target.scale = 1;
    obj.target.marker = 0;
    obj.target.brightness = 1;
    obj.target.ghost = 0;
    obj.drawn = 0;
    obj.visible = 1;
    obj.front_textured = 0;
    obj.back_textured = 0;
    obj.style = STYLE_PLAIN;
    obj.name[0] = '\0';
    obj.description[0] = '\0';
    obj.value = 0;
}

namespace {
// colour and rest_colour get separate values, so restore_colour returns to rest.
void set_look(SceneObject& obj, Style style, double w, double h, const double colour[3],
              const double rest[3]) {
    obj.style = style;
    obj.width = w;
    obj.height = h;
    set_colour(obj, colour[0], colour[1], colour[2]);
    set_rest_colour(obj, rest[0], rest[1], rest[2]);
}
const double DARK_OLIVE[3] = {0.3, 0.3, 0.0};
const double LIGHT_GREY[3] = {0.8, 0.8, 0.8};
}  // namespace

void init_piece_visuals(GameObject& obj) {
    reset_scene_object(obj);
    set_look(obj, STYLE_PIECE, 80, 40, DARK_OLIVE, LIGHT_GREY);
}

void init_region_visuals(GameObject& obj) {
    reset_scene_object(obj);
    const double green[3] = {0.3, 0.7, 0.0};
    const double rest[3] = {0.3, 1.0, 0.0};
    set_look(obj, STYLE_REGION, 140, 70, green, rest);
}

void init_card_visuals(CardLook& obj) {
    reset_scene_object(obj);
    set_look(obj, STYLE_CARD, 44, 66, DARK_OLIVE, LIGHT_GREY);
}

// Buttons start hidden and dimmed; their size is not set here.
void init_button_visuals(ButtonLook& obj) {
    reset_scene_object(obj);
    obj.style = STYLE_BUTTON;
    set_colour(obj, 0.5, 0.5, 0.5);
    set_rest_colour(obj, 0, 0, 0);
    obj.visible = 0;
    obj.dimmed = 1;
}

void set_colour(SceneObject& obj, double r, double g, double b) {
    obj.colour[0] = r;
    obj.colour[1] = g;
    obj.colour[2] = b;
}

void set_rest_colour(SceneObject& obj, double r, double g, double b) {
    obj.rest_colour[0] = r;
    obj.rest_colour[1] = g;
    obj.rest_colour[2] = b;
}

void restore_colour(SceneObject& obj) { std::memcpy(obj.colour, obj.rest_colour, sizeof obj.colour); }

void set_target_xy(SceneObject& obj, double x, double y) {
    obj.target.x = x;
    obj.target.y = y;
}

void set_target_xy(SceneObject& obj, const double xy[2]) { set_target_xy(obj, xy[0], xy[1]); }

namespace {
// The common start of show_object and show_object_dimmed.
void start_showing(ButtonLook& obj, double delay, bool fade_always) {
    obj.key_count = 0;
    obj.target.z = 0;
    obj.target.marker = 0;
    if (!obj.visible || fade_always) {
        obj.target.brightness = 0;
    }
    if (!obj.visible) {
        if (delay > 0) push_keyframe(obj, delay);
        push_keyframe(obj, 0.8);
    }
    obj.visible = 1;
    obj.target.scale = 1;
}
}  // namespace

void show_object(ButtonLook& obj, double delay) {
    start_showing(obj, delay, false);
    obj.dimmed = 0;
    obj.target.brightness = 1;
}

void show_object_dimmed(ButtonLook& obj, double delay) {
    start_showing(obj, delay, true);
    obj.dimmed = 1;
    obj.target.brightness = 0.6;
}

// The colour changes at once, since colour is not a pose value. Brightness or lift then animates
// over 0.2 s.
void raise_button(ButtonLook& obj, bool light) {
    push_keyframe(obj, 0.2);
    obj.dimmed = 0;
    if (light) {
        set_colour(obj, 0.8, 0.8, 0.8);
        obj.target.brightness = 1;
    } else {
        obj.target.z = LIFT_Z;
    }
}

// Holds for 0.4 s, then settles to z = 0 over 0.2 s. The grey colour applies at once.
void lower_button(ButtonLook& obj, bool dim) {
    push_keyframe(obj, 0.4);
    push_keyframe(obj, 0.2);
    set_colour(obj, 0.5, 0.5, 0.5);
    if (dim) obj.target.brightness = 0.6;
    obj.dimmed = 1;
    obj.target.z = 0;
}

bool button_dimmed(const ButtonLook& obj) { return obj.dimmed != 0; }
