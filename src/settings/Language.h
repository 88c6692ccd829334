#pragma once
// The languages of the UI text table. English is the one the game sets.
enum class Language { English, Russian };
