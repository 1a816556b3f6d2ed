// Scene objects and the keyframe engine.
//
// Shared deterministic core: no SDL video, GL or socket header may be
// included here. Time is read only through game_clock; nothing here
// decides the game (poses are pictures, not rules).
#pragma once

#include <cstdint>

constexpr int MAX_KEYFRAMES = 15;
constexpr int POSE_VALUES = 10;
// Height of a lifted piece or a piece in a fight (toward the camera).
constexpr int LIFT_Z = -70;

// One pose. The engine treats the ten values by index (pose_value), the
// rest of the program by name.
struct Keyframe {
    double x;          // position along the board's first axis (eased)
    double y;          // position along the board's second axis (eased)
    double z;          // height; negative lifts toward the camera (eased)
    double flip;       // turn about the object's vertical axis, degrees (linear)
    double spin;       // turn about the board normal, degrees (linear)
    double scale;      // size factor, 1 = normal (linear)
    double time;       // clock seconds at which this pose is reached
    double marker;     // length of the three-stroke marker; <= 0 draws none (linear)
    double brightness; // face colour factor; 0 = not drawn, not pickable (linear)
    double ghost;      // opacity of the front shown through the back (linear)
};

// Pose value by index 0..9 in the order of the fields above.
double& pose_value(Keyframe& k, int i);
double pose_value(const Keyframe& k, int i);

enum Style : int32_t {
    STYLE_CARD = 0,
    STYLE_PIECE = 1,
    STYLE_REGION = 2,
    STYLE_BUTTON = 3,
    STYLE_PLAIN = 4,
};

struct SceneObject {
    double width;                  // quad width, board units
    double height;                 // quad height, board units
    uint8_t visible;               // takes part in drawing and picking
    int32_t style;                 // Style
    Keyframe target;               // rest pose; target.time = end of the animation
    Keyframe keys[MAX_KEYFRAMES];  // queued intermediate poses, oldest first
    int32_t key_count;             // used entries of keys; 0 = at rest
    Keyframe current;              // pose for the present clock time (time not kept)
    uint8_t drawn;                 // drawn in the last frame; picking needs it
    double front_tex[4];           // s0, s1, t0, t1 of the front face
    uint8_t front_textured;        // front_tex is valid
    double back_tex[4];            // s0, s1, t0, t1 of the back face
    uint8_t back_textured;         // back_tex is valid
    int32_t screen_rect[4];        // left, right, top, bottom window pixels (top-down)
    int32_t depth;                 // trunc(current.z) at the last drawing
    double colour[3];              // plain-colour face
    double rest_colour[3];         // what restore_colour copies into colour
};

// The fields every drawable thing of the game shares: its look and what the
// data file says of it (the words are read-only after loading; value, side
// and index are copied into the game record, which decides with them).
struct GameObject : SceneObject {
    char name[200];          // first text of the object's record (<= 199 chars)
    char description[1000];  // second text (<= 999 chars)
    int32_t value;           // strength of a piece, bonus of a card
    int32_t side;            // owning side of a piece or card
    int32_t index;           // position in its own array
};

// Engine. Both read game_clock.now() as seconds.
void update_pose(SceneObject& obj);
void push_keyframe(SceneObject& obj, double duration);
void turn_face_up(SceneObject& obj);
double animation_end_time(const SceneObject& obj);

// Initialisers (none touches target.x, target.y or target.time).
struct CardLook;
struct ButtonLook;
void reset_scene_object(GameObject& obj);
void init_piece_visuals(GameObject& obj);
void init_region_visuals(GameObject& obj);
void init_card_visuals(CardLook& obj);
void init_button_visuals(ButtonLook& obj);

// Colour and placement helpers: no animation of their own.
void set_colour(SceneObject& obj, double r, double g, double b);
void set_rest_colour(SceneObject& obj, double r, double g, double b);
void restore_colour(SceneObject& obj);
void set_target_xy(SceneObject& obj, double x, double y);
void set_target_xy(SceneObject& obj, const double xy[2]);

// Visual effects on panel buttons.
void show_object(ButtonLook& obj, double delay);
void show_object_dimmed(ButtonLook& obj, double delay);
void raise_button(ButtonLook& obj, bool light);
void lower_button(ButtonLook& obj, bool dim);
bool button_dimmed(const ButtonLook& obj);
