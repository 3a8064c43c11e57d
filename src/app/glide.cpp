#include "app/glide.h"

#include <algorithm>
#include <cmath>

namespace {

// A flick's speed falls to a third in this many seconds.
const double Slowing = 0.5;
// Below this pace (albums a second) the strip goes on steadily to the next album and rests; a
// release at most this fast goes to the nearest one.
const double SettlePace = 8;
// However hard the flick.
const double TopPace = 60;

double Clamp(const glide& g, double p) { return std::max(g.first, std::min(g.last, p)); }

void SettleOn(glide& g, double target) {
  g.settling = true;
  g.target = Clamp(g, target);
  g.velocity = g.target >= g.position ? SettlePace : -SettlePace;
}

}  // namespace

double HeldKeyRate(double seconds) {
  if (seconds < HeldKeyDelay) return 0;
  const double ramp = std::min(1.0, (seconds - HeldKeyDelay) / HeldKeyRampTime);
  return HeldKeyFirstRate + (HeldKeyTopRate - HeldKeyFirstRate) * ramp;
}

glide StartGlide(double position, double velocity, double first, double last) {
  glide g;
  g.first = first;
  g.last = std::max(first, last);
  g.position = Clamp(g, position);
  g.velocity = std::max(-TopPace, std::min(TopPace, velocity));
  g.moving = true;
  if (std::fabs(g.velocity) <= SettlePace) SettleOn(g, std::round(g.position));
  return g;
}

bool AdvanceGlide(glide& g, double seconds) {
  if (!g.moving) return false;
  if (!g.settling) {
    const double keep = std::exp(-seconds / Slowing);
    g.position += g.velocity * Slowing * (1 - keep);
    g.velocity *= keep;
    if (g.position <= g.first || g.position >= g.last) {
      g.position = Clamp(g, g.position);
      SettleOn(g, g.position);
    } else if (std::fabs(g.velocity) <= SettlePace) {
      SettleOn(g, g.velocity > 0 ? std::ceil(g.position) : std::floor(g.position));
    }
    return true;
  }
  const double step = g.velocity * seconds;
  if (std::fabs(g.target - g.position) <= std::fabs(step)) {
    g.position = g.target;
    g.velocity = 0;
    g.moving = g.settling = false;
    return false;
  }
  g.position += step;
  return true;
}
