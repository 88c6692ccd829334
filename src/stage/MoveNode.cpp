/*
 * Computes a position directly from the step's start, destination and duration, not from the
 * previous position. The caller must fill the init and dest fields first, since the vector is not
 * read here. Ticks are not clamped to the duration, and the moving kinds need one above zero.
 */
#include "stage/MoveNode.h"

#include <cmath>

MoveNode::MoveNode(int ticksDelay_, int vectorX_, int vectorY_, int type_, int gotoIndex_)
    : ticksDelay(ticksDelay_),
      vectorX(vectorX_),
      vectorY(vectorY_),
      type(type_),
      gotoIndex(gotoIndex_) {}

const kit::Point& MoveNode::move(int tick) {
  const double t = tick;
  const double d = ticksDelay;
  const double x0 = initX, y0 = initY, x1 = destX, y1 = destY;
  switch (type) {
    case LINEAR:
      p.x = x0 + t * ((x1 - x0) / d);
      p.y = y0 + t * ((y1 - y0) / d);
      break;
    case EASE_OUT:
    case DEST_EASE_OUT: {
      const double u = t / d;
      // Fast first: at u = 0.5 this has covered 0.75 of the way, where EASE_IN has covered 0.25.
      p.x = x0 + (-(x1 - x0) * u) * (u - 2);
      p.y = y0 + (-(y1 - y0) * u) * (u - 2);
      break;
    }
    case EASE_IN: {
      const double u = t / d;
      p.x = x0 + (x1 - x0) * u * u;
      p.y = y0 + (y1 - y0) * u * u;
      break;
    }
    case ARC_POS:
    case ARC_NEG:
    case ARC_POS_REVERSE:
    case ARC_NEG_REVERSE: {
      // Start, destination and duration must be final before the first arc call.
      if (!pivotPoint) {
        pivotPoint = kit::Point{(x1 + x0) * 0.5, (y1 + y0) * 0.5};
        anglePerTick = PI_RAD / d;
      }
      // With d = 60 and t = 15, the forward kinds turn 45 degrees and the reverse kinds 135.
      double a = (type == ARC_POS || type == ARC_NEG)
                     ? t * anglePerTick
                     : (d - t) * anglePerTick;  // both whole ticks
      if (type == ARC_NEG || type == ARC_NEG_REVERSE) a = -a;
      const double dx = x0 - pivotPoint->x;
      const double dy = y0 - pivotPoint->y;
      const double c = std::cos(a), s = std::sin(a);
      p.x = pivotPoint->x + dx * c - dy * s;
      // Minus, not plus: with it the reverse kinds begin at the start point.
      p.y = pivotPoint->y + dx * s - dy * c;
      break;
    }
    default:
      break;
  }
  return p;
}
