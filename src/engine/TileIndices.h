/*
 * Keeps tile numbers as mutable statics that the whole program shares. The registration table ties
 * a frame name and a centre to the address of one static; TilesheetMeister::initParticles walks
 * it, adds each frame to the atlas and stores the returned number through that address. A
 * shared-sheet id is therefore meaningful only after initParticles has run, and again only after a
 * new run once reset has cleared it.
 */
#pragma once
// Tile ids of the shared sprite sheet, one static per frame, written once when the sheet is
// registered (TilesheetMeister::initParticles). All are 0 until then.
#include <string>
#include <vector>

#include "kit/Resets.h"

// The statics are inline, so all files that include this header see one variable, and a write in
// one reaches the others. A new id for the shared sheet needs its static here and a row in the
// registration table to fill it.
class TileIndices {
 public:
  // 0 is also the number of the first registered frame, so comparing with 0 does not tell an unset
  // id from a set one.
  static inline int SHOT_CIRCLE = 0;
  static inline int SHOT_SPIRAL = 0;
  static inline int SIDE_CIRCLE = 0;
  static inline int DELAYED_CIRCLE = 0;
  static inline int BIG_CIRCLE = 0;
  static inline int PINK_SPARK = 0;
  static inline int BLUE_SPARK = 0;
  static inline int ENEMY_ONE = 0;
  static inline int ENEMY_ONE_ATTACK = 0;
  static inline int ENEMY_TWO = 0;
  static inline int ENEMY_TWO_ATTACK = 0;
  static inline int ENEMY_THREE = 0;
  static inline int ENEMY_THREE_ATTACK = 0;
  static inline int BOSS_ONE = 0;
  static inline int BOSS_TWO = 0;
  static inline int BOSS_THREE = 0;
  static inline int BOSS_FOUR = 0;
  static inline int BOSS_FIVE = 0;
  static inline int PLAYER_ONE = 0;
  static inline int PLAYER_DOT = 0;
  static inline int COLLECTIBLE = 0;
  static inline int COLLECTIBLE_2 = 0;
  static inline int PLAYER_BULLET_ONE = 0;
  static inline int EFFECT_HIT_BULLET = 0;
  static inline int PLAYER_BULLET_TWO = 0;
  static inline int EFFECT_HIT_BULLET_2 = 0;
  static inline int EFFECT_MAGNET_AURA = 0;
  static inline int EFFECT_FOCUS_AURA = 0;
  static inline int EFFECT_ENEMY_AURA = 0;
  static inline int EFFECT_SHOCKWAVE = 0;
  static inline int EFFECT_GOLD_CLOUD = 0;
  static inline int EFFECT_BLUE_CLOUD = 0;
  static inline int TRAIL_1 = 0;
  static inline int TRAIL_2 = 0;
  static inline int TRAIL_3 = 0;
  static inline int GIB_1 = 0;
  static inline int GIB_2 = 0;
  static inline int BLOOD_TRAIL = 0;
  static inline int PINK_TRAIL = 0;
  static inline int TEAL_TRAIL = 0;
  static inline int PURPLE_TRAIL = 0;
  static inline int YELLOW_TRAIL = 0;
  static inline int BLUE_TRAIL = 0;
  static inline int GRASS = 0;
  static inline int ASPHALT = 0;
  static inline int BROWNISH_ASPHALT = 0;
  // Numbers follow the table's rows, not these declarations: BUILDING_1 + 1 gives BUILDING_2 only
  // if their rows are neighbours in that order, so name the frame instead of counting up.
  static inline int BUILDING_1 = 0;
  static inline int BUILDING_2 = 0;
  static inline int BUILDING_3 = 0;
  static inline int BUILDING_4 = 0;
  static inline int BUILDING_EFFECT_1 = 0;
  static inline int BUILDING_EFFECT_2 = 0;
  static inline int BUILDING_EFFECT_3 = 0;
  static inline int BUILDING_EFFECT_4 = 0;
  static inline int BUILDING_EFFECT_5 = 0;
  static inline int BUILDING_EFFECT_6 = 0;
  static inline int BUILDING_EFFECT_7 = 0;
  static inline int BUILDING_EFFECT_8 = 0;
  static inline int INDUSTRY_1 = 0;
  static inline int INDUSTRY_2 = 0;
  static inline int INDUSTRY_3 = 0;
  static inline int INDUSTRY_4 = 0;
  static inline int INDUSTRY_5 = 0;
  static inline int INDUSTRY_6 = 0;
  static inline int INDUSTRY_7 = 0;
  static inline int GARDENS_1 = 0;
  static inline int GARDENS_2 = 0;
  static inline int GARDENS_3 = 0;
  static inline int GARDENS_4 = 0;
  static inline int GARDENS_5 = 0;
  static inline int GARDENS_6 = 0;
  static inline int RESIDENT_1 = 0;
  static inline int RESIDENT_2 = 0;
  static inline int RESIDENT_3 = 0;
  static inline int RESIDENT_4 = 0;
  static inline int RESIDENT_5 = 0;
  static inline int DOWNTOWN_1 = 0;
  static inline int DOWNTOWN_2 = 0;
  static inline int DOWNTOWN_3 = 0;
  static inline int DOWNTOWN_4 = 0;
  static inline int DOWNTOWN_5 = 0;
  static inline int DUST_CLOUD = 0;
  static inline int TRAIL_PURPLE = 0;
  static inline int TRAIL_PINK = 0;
  // An int copied from here before registration, say by another static's initialiser, keeps 0.
  static inline int CHAR1_FLYING1 = 0;
  static inline int CHAR1_FLYING2 = 0;
  static inline int CHAR1_FLYING3 = 0;
  static inline int CHAR2_FLYING1 = 0;
  static inline int CHAR2_FLYING2 = 0;
  static inline int CHAR2_FLYING3 = 0;
  static inline int CHAR1_LEGS_NORMAL = 0;
  static inline int CHAR1_LEGS_UP = 0;
  static inline int CHAR1_LEGS_DOWN = 0;
  static inline int CHAR1_LEGS_LEFT = 0;
  static inline int CHAR1_LEGS_RIGHT = 0;
  static inline int CHAR2_LEGS_NORMAL = 0;
  static inline int CHAR2_LEGS_UP = 0;
  static inline int CHAR2_LEGS_DOWN = 0;
  static inline int CHAR2_LEGS_LEFT = 0;
  static inline int CHAR2_LEGS_RIGHT = 0;
  static inline int YELLOW_PLUS = 0;
  static inline int RED_PLUS = 0;
  static inline int CONFETTI_GREEN = 0;
  static inline int CONFETTI_PURPLE = 0;
  static inline int CONFETTI_TEAL = 0;
  static inline int CONFETTI_WHITE = 0;
  static inline int CONFETTI_YELLOW = 0;
  static inline int BLACK_UNDERLAY = 0;
  // Ids on the menu background's own sheet, written by the menu background.
  static inline int BG_CLOUD = 0;
  // Counted on a separate sheet, so 1 here and 1 above can be different pictures. The shared reset
  // clears these too, so the menu background has to write them again afterwards.
  static inline int BG_CLOUD_TWO = 0;
  static inline int BG_CLOUD_THREE = 0;
  // Declared for the HUD and the muzzle flash; nothing registers them, so they stay 0.
  static inline int HUD_HEART_ACTIVE = 0;
  static inline int HUD_HEART_BLACK = 0;
  static inline int HUD_POWER_ACTIVE = 0;
  static inline int HUD_POWER_BLACK = 0;
  static inline int MUZZLE_BLUE = 0;

  // One row of the shared sheet's registration, in registration order (ids 0, 1, 2, ...).
  struct Registration {
    // Stage scripts find frames by name through the same atlas, so a frame renamed here must be
    // renamed in them too.
    const char* frame;
    // Must not be null: initParticles writes through it unchecked.
    int* id;
    double centreX, centreY;
  };
  // Row order decides the numbers: a row inserted at index 5 takes id 5 and moves the old 5 to 6,
  // so keep names, not ids, in anything stored.
  static const std::vector<Registration>& registrations();
  // Every static back to 0.
  static void reset();

 private:
  // The state above lives in this header, so its reset registers here too: any file that can touch
  // the state brings the reset along for Main::resetAll.
  static inline const bool resetRegistered = kit::Resets::add(&reset);
};
