#pragma once
// The three difficulties of a career.

enum class GameDifficulty { Easy, Normal, Hard };
