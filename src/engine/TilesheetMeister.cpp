/*
 * Loads the sprite sheet image and fills the tile ids from the registration table; reset undoes
 * both.
 */
#include "engine/TilesheetMeister.h"

#include "engine/TileIndices.h"
#include "kit/Assets.h"

void TilesheetMeister::initParticles() {
  // Made first, since each addTileRect call below takes the sheet.
  particleSheet = std::make_shared<kit::Tilesheet>(kit::Assets::getBitmapData("img/particles.png"));
  particleAtlas = std::make_shared<Atlas>("particles");
  for (const auto& r : TileIndices::registrations())
    *r.id = particleAtlas->addTileRect(r.frame, particleSheet, kit::Point{r.centreX, r.centreY});
}

void TilesheetMeister::reset() {
  particleSheet.reset();
  particleAtlas.reset();
  TileIndices::reset();
}
