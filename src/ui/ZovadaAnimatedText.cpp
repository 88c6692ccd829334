/*
 * Lays a text out as separate invisible bitmaps, shuffles them and gives each a chain of tweens:
 * fade in, hold, fade out, removal. The callbacks share the glyph list and hold the container only
 * weakly, so a running schedule does not keep the container alive.
 */
#include "ui/ZovadaAnimatedText.h"

#include <memory>
#include <vector>

#include "engine/HelperElf.h"
#include "kit/Tween.h"
#include "settings/Settings.h"
#include "text/ZovadaFont.h"

void ZovadaAnimatedText::showText(const std::string& text, ZovadaFont* font, double stepDelay,
                                  double fadeTime, double holdTime, double startDelay) {
  if (!font) return;
  using Glyphs = std::vector<std::shared_ptr<kit::Bitmap>>;
  auto glyphs = std::make_shared<Glyphs>();
  double penX = 0;
  for (unsigned char code : text) {
    ZovadaChar* g = font->getChar(code);
    penX += g->A;
    // A space gets no bitmap and so takes no turn in the schedule, but its advance still moves the
    // pen.
    if (code != ' ') {
      // Unlike the text field, the glyph's OX is not applied here.
      auto b = std::make_shared<kit::Bitmap>(g->getBitmap(), Settings::bitmapSmoothing);
      b->alpha = 0;
      b->x = penX;
      b->y = g->OY;
      addChild(b);
      glyphs->push_back(b);
    }
    penX += g->C + g->B;
  }
  HelperElf::shuffle(glyphs.get());

  std::weak_ptr<kit::Tweenable> self = weak_from_this();
  const Glyphs order = *glyphs;
  // Delays follow the shuffled order: with stepDelay 0.1 and startDelay 1, the glyph at k = 3
  // starts at 1.3 seconds.
  for (size_t k = 0; k < order.size(); ++k) {
    std::weak_ptr<kit::Bitmap> glyph = order[k];
    kit::Tweens::tween(order[k], fadeTime, {{"alpha", 1}})
        .delay(double(k) * stepDelay + startDelay)
        .onComplete([glyph, glyphs, self, fadeTime, holdTime] {
          auto g = glyph.lock();
          if (!g) return;
          kit::Tweens::tween(g, fadeTime, {{"alpha", 0}})
              .delay(holdTime)
              .onComplete([glyph, glyphs, self] {
                auto gone = glyph.lock();
                if (!gone) return;
                if (auto owner = std::dynamic_pointer_cast<kit::Container>(self.lock()))
                  owner->removeChild(gone.get());
                std::erase(*glyphs, gone);
              });
        });
  }
}
