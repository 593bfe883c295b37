/*
 * Paints the program's pictures in code with QPainter: sky, water and ground by day or night, the
 * monster's animation frames and the program icon. Each Draw function makes an image, opens a
 * painter on it and hands it to the Paint helpers, which work from back to front, so the order of
 * calls decides what covers what. Scatter and jitter come from generators with fixed seeds; adding
 * or removing a draw shifts all that the same generator places afterwards. The helpers share the
 * painter's pen and brush and often leave them changed, so callers set what they need or rely on
 * what the last helper left.
 */
#include "scene/artwork.h"

#include <QColor>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QPolygonF>
#include <QRadialGradient>
#include <QTransform>
#include <algorithm>
#include <cmath>
#include <cstdint>

namespace tirhan {
namespace {

constexpr double kPi = 3.14159265358979323846;
// Width shared by the sky, water and ground pictures; the positions below are written for it, so a
// change here does not move or stretch them.
constexpr int kWidth = 640;

// A small linear congruential generator: every run and every build draws the same picture.
class Lcg {
public:
    explicit Lcg(std::uint32_t seed) : state_(seed) {}
    std::uint32_t Next() {
        // Unsigned arithmetic wraps at 2^32, which serves as the generator's modulus.
        state_ = state_ * 1664525u + 1013904223u;
        return state_;
    }
    // Uniform in [0, 1), from the upper 24 bits (the low bits of an LCG are poor).
    double Unit() { return static_cast<double>(Next() >> 8) / 16777216.0; }
    // Gives lo when Unit is 0 and stays below hi apart from rounding; each call uses up one step
    // of the generator.
    double Range(double lo, double hi) { return lo + (hi - lo) * Unit(); }

private:
    std::uint32_t state_;
};

QColor Rgba(int r, int g, int b, int a = 255) {
    return QColor(r, g, b, a);
}

// Blends channel by channel, alpha included: t = 0 gives a, t = 1 gives b. Red 58 mixed with 90 at
// 0.55 gives 75.6, rounded to 76.
QColor Mix(const QColor& a, const QColor& b, double t) {
    const auto lerp = [t](int x, int y) { return static_cast<int>(std::lround(x + (y - x) * t)); };
    return QColor(lerp(a.red(), b.red()), lerp(a.green(), b.green()), lerp(a.blue(), b.blue()),
                  lerp(a.alpha(), b.alpha()));
}

QColor WithAlpha(QColor c, int alpha) {
    c.setAlpha(alpha);
    return c;
}

// The same bottom by moonlight: darker, bluer and less saturated.
QColor Lit(bool day, const QColor& c) {
    if (day) {
        return c;
    }
    // A weighted brightness, towards which each channel is pulled by 45 % to take the saturation
    // down.
    const double grey = 0.3 * c.red() + 0.5 * c.green() + 0.2 * c.blue();
    const auto channel = [grey](int v, double gain, int lift) {
        return std::clamp(static_cast<int>(std::lround((0.55 * v + 0.45 * grey) * gain)) + lift, 0,
                          255);
    };
    // Blue keeps the largest share and gets the largest lift, so even black turns into (4, 10,
    // 30). Day sand (214, 190, 140) has grey 187.2 and comes out as (71, 85, 117). Alpha passes
    // through unchanged, so translucent shadows and ripples stay as translucent by night.
    return QColor(channel(c.red(), 0.33, 4), channel(c.green(), 0.40, 10),
                  channel(c.blue(), 0.54, 30), c.alpha());
}

// A new QImage holds uninitialised pixels, so it is filled before anything is blended onto it.
QImage Opaque(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::black);
    return image;
}

// ---------------------------------------------------------------------------------------------
// Sky

// A puffy cloud: a union of discs, a soft rim and a faint shadow underneath.
void PaintCloud(QPainter& p, double cx, double cy, double width, std::uint32_t seed,
                const QColor& top, const QColor& bottom, int alpha) {
    // Each cloud has its own generator, so its shape depends on its seed and width, not on the
    // clouds painted before it.
    Lcg rng(seed);
    QPainterPath cloud;
    // With the default odd-even rule, the places where two discs overlap would become holes.
    cloud.setFillRule(Qt::WindingFill);
    const int puffs = 7;
    for (int i = 0; i < puffs; ++i) {
        const double t = (i + 0.5) / puffs;
        const double x = cx - width / 2 + width * t + rng.Range(-4, 4);
        // Runs from about 0.22 at the outer puffs to 1 in the middle, so the cloud swells towards
        // its centre. For a width of 132 the middle radius is 26.4 and the outer ones about 15,
        // before the random 15 % either way.
        const double bulge = std::sin(t * kPi);
        const double r = width * (0.09 + 0.11 * bulge) * rng.Range(0.85, 1.15);
        const double y = cy - r * 0.35 * bulge + rng.Range(-2, 2);
        cloud.addEllipse(QPointF(x, y), r, r);
    }
    // A flat base.
    cloud.addRoundedRect(QRectF(cx - width * 0.46, cy - width * 0.05, width * 0.92, width * 0.1),
                         width * 0.05, width * 0.05);
    // Merges the discs into one outline; otherwise the rim strokes below would also trace the arcs
    // inside the cloud.
    cloud = cloud.simplified();
    const QRectF box = cloud.boundingRect();

    p.setPen(Qt::NoPen);
    // The shadow is the same outline moved by (3, 4) at an eighth of the alpha, painted first so
    // that the cloud covers all but its lower right edge.
    p.setBrush(WithAlpha(bottom, alpha / 8));
    p.drawPath(QTransform::fromTranslate(3, 4).map(cloud));
    // Strokes 7.5, 5 and 2.5 wide lie on top of each other, so the rim is densest at the outline
    // and thins outward. Their inner halves end up under the fill.
    for (int k = 3; k >= 1; --k) {
        p.setPen(
            QPen(WithAlpha(top, alpha / 10), 2.5 * k, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        p.drawPath(cloud);
    }
    // Spans the cloud's real bounding box, so the light top and shaded base fit whatever height
    // the puffs gave it.
    QLinearGradient fill(box.topLeft(), box.bottomLeft());
    fill.setColorAt(0.0, WithAlpha(top, alpha));
    fill.setColorAt(0.55, WithAlpha(Mix(top, bottom, 0.3), alpha));
    fill.setColorAt(1.0, WithAlpha(bottom, alpha));
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawPath(cloud);
}

// Low hills of a far island standing on the horizon.
void PaintIsland(QPainter& p, double left, double width, double height, const QColor& near,
                 const QColor& far, double bottom) {
    // The farther hill goes first so that the nearer one overlaps it. The height is that of the
    // control points, not the peak: the curve rises to roughly 0.86 of height here and 0.64 for
    // the front hill.
    QPainterPath back;
    back.moveTo(left + width * 0.25, bottom);
    back.cubicTo(left + width * 0.4, bottom - height * 1.2, left + width * 0.75,
                 bottom - height * 1.1, left + width * 1.05, bottom);
    back.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(far);
    p.drawPath(back);
    QPainterPath front;
    front.moveTo(left, bottom);
    front.cubicTo(left + width * 0.15, bottom - height * 0.9, left + width * 0.45,
                  bottom - height * 0.8, left + width * 0.7, bottom);
    front.closeSubpath();
    p.setBrush(near);
    p.drawPath(front);
}

// Sun, clouds, gulls and island follow the gradient in this order, so a cloud may pass in front of
// the sun but not the other way round.
void PaintDaySky(QPainter& p) {
    QLinearGradient sky(0, 0, 0, 320);
    sky.setColorAt(0.0, Rgba(0x2f, 0x6c, 0xb6));
    sky.setColorAt(0.4, Rgba(0x55, 0x96, 0xd4));
    sky.setColorAt(0.8, Rgba(0x96, 0xc6, 0xe8));
    sky.setColorAt(1.0, Rgba(0xc4, 0xe0, 0xef));
    p.fillRect(QRect(0, 0, kWidth, 320), sky);

    // The sun with a wide, gentle glow.
    const QPointF sun(236, 84);
    QRadialGradient glow(sun, 120);
    glow.setColorAt(0.0, Rgba(255, 252, 228, 170));
    glow.setColorAt(0.25, Rgba(255, 244, 200, 70));
    // Alpha reaches 0 exactly at the radius of the ellipse below, so the glow ends without a
    // visible edge. The moon's halo is built the same way.
    glow.setColorAt(1.0, Rgba(255, 244, 200, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(glow);
    p.drawEllipse(sun, 120, 120);
    // The gradient's centre sits up and left of the disc's, which makes the sun look like a lit
    // ball rather than a flat circle.
    QRadialGradient disc(sun - QPointF(6, 6), 30);
    disc.setColorAt(0.0, Rgba(255, 255, 246));
    disc.setColorAt(0.7, Rgba(255, 240, 170));
    disc.setColorAt(1.0, Rgba(255, 226, 130));
    p.setBrush(disc);
    p.drawEllipse(sun, 24, 24);

    const QColor white(255, 255, 255);
    const QColor shade(196, 214, 234);
    PaintCloud(p, 92, 150, 132, 11, white, shade, 225);
    PaintCloud(p, 352, 108, 108, 23, white, shade, 215);
    PaintCloud(p, 540, 186, 150, 37, white, shade, 225);
    // The three lowest clouds are smaller and fainter than the three above, so they seem to lie
    // farther off near the horizon.
    PaintCloud(p, 214, 246, 96, 41, white, shade, 200);
    PaintCloud(p, 430, 276, 70, 53, white, shade, 170);
    PaintCloud(p, 30, 280, 80, 67, white, shade, 160);

    // A few far gulls.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Rgba(60, 80, 110, 170), 1.3, Qt::SolidLine, Qt::RoundCap));
    const QPointF gulls[] = {{300, 200}, {318, 192}, {290, 186}};
    for (const QPointF& g : gulls) {
        // Two arcs meeting at the gull's position, each wing reaching 5 pixels to its side.
        QPainterPath w;
        w.moveTo(g + QPointF(-5, -1));
        w.quadTo(g + QPointF(-2.5, -3.5), g);
        w.quadTo(g + QPointF(2.5, -3.5), g + QPointF(5, -1));
        p.drawPath(w);
    }

    // The base lies at 321, just below the 320 rows of the picture, so no antialiased bottom edge
    // shows.
    PaintIsland(p, 470, 120, 16, Rgba(0x6f, 0xa0, 0xa8), Rgba(0x93, 0xbc, 0xcc), 321);
}

void PaintNightSky(QPainter& p) {
    QLinearGradient sky(0, 0, 0, 320);
    sky.setColorAt(0.0, Rgba(0x04, 0x07, 0x1a));
    sky.setColorAt(0.5, Rgba(0x0a, 0x15, 0x36));
    sky.setColorAt(0.88, Rgba(0x16, 0x2b, 0x55));
    sky.setColorAt(1.0, Rgba(0x22, 0x3d, 0x68));
    p.fillRect(QRect(0, 0, kWidth, 320), sky);

    // Stars, thinner toward the horizon; the corners with the statistics and the palette strip
    // stay dark.
    Lcg rng(20240611u);
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 260; ++i) {
        const double x = rng.Range(0, kWidth);
        // The exponent pulls stars upwards: a draw of 0.5 gives y of about 118 instead of 150.
        const double y = 300 * std::pow(rng.Unit(), 1.35);
        const double size = rng.Unit();
        const double brightness = rng.Range(0.35, 1.0);
        const int tint = static_cast<int>(rng.Next() >> 29);  // 0..7
        // Tested after all five draws for the star, so changing these dark areas leaves the other
        // stars where they are.
        const bool quiet = (x > 376 && y < 70) || (x < 152 && y < 24);
        if (quiet) {
            continue;
        }
        // Dims with height above the horizon: full brightness at the top, 0.4 of it at y = 300.
        const double fade = 1.0 - 0.6 * (y / 300.0);
        const int a = static_cast<int>(std::lround(255 * brightness * fade));
        // Tint takes eight equal values, so about one star in eight is warm and one in eight
        // bluish; the others are near white.
        QColor c = tint == 0   ? Rgba(255, 226, 190, a)
                   : tint == 1 ? Rgba(196, 214, 255, a)
                               : Rgba(248, 248, 255, a);
        // Squaring favours small stars: a size of 0.5 gives a radius of 0.675, while the largest
        // approach 1.35.
        const double r = 0.45 + 0.9 * size * size;
        p.setBrush(c);
        p.drawEllipse(QPointF(x, y), r, r);
        // Both conditions together hold for about 4 % of the stars.
        if (size > 0.93 && brightness > 0.6) {
            // A twinkle for the brightest.
            p.setPen(QPen(WithAlpha(c, a / 2), 0.8));
            p.drawLine(QPointF(x - 4, y), QPointF(x + 4, y));
            p.drawLine(QPointF(x, y - 4), QPointF(x, y + 4));
            // Back to no outline, or the stars that follow would be drawn with the twinkle's pen.
            p.setPen(Qt::NoPen);
        }
    }

    // The moon: a soft halo, a pale disc and a few faint seas.
    const QPointF moon(196, 92);
    QRadialGradient halo(moon, 110);
    halo.setColorAt(0.0, Rgba(200, 214, 255, 90));
    halo.setColorAt(0.3, Rgba(150, 170, 230, 36));
    halo.setColorAt(1.0, Rgba(150, 170, 230, 0));
    p.setBrush(halo);
    p.drawEllipse(moon, 110, 110);
    QRadialGradient disc(moon - QPointF(7, 7), 34);
    disc.setColorAt(0.0, Rgba(255, 253, 240));
    disc.setColorAt(0.8, Rgba(236, 230, 204));
    disc.setColorAt(1.0, Rgba(214, 208, 182));
    p.setBrush(disc);
    p.drawEllipse(moon, 25, 25);
    // The seas are translucent, so the shading of the disc shows through them.
    p.setBrush(Rgba(180, 176, 158, 90));
    p.drawEllipse(moon + QPointF(-8, -6), 7, 6);
    p.drawEllipse(moon + QPointF(7, 5), 5, 4.5);
    p.drawEllipse(moon + QPointF(-3, 11), 4, 3);
    p.drawEllipse(moon + QPointF(9, -9), 3, 2.5);

    const QColor top(70, 90, 140);
    const QColor bottom(30, 44, 82);
    // These clouds reuse three of the day seeds at other places and widths, in dark colours and
    // with less alpha.
    PaintCloud(p, 560, 196, 140, 37, top, bottom, 120);
    PaintCloud(p, 96, 228, 110, 41, top, bottom, 100);
    PaintCloud(p, 330, 262, 80, 53, top, bottom, 90);

    // Same place and size as in the day sky, so the island does not jump when the two pictures are
    // exchanged; the colours alone differ.
    PaintIsland(p, 470, 120, 16, Rgba(0x0c, 0x18, 0x30), Rgba(0x14, 0x24, 0x44), 321);
}

// ---------------------------------------------------------------------------------------------
// Water

void PaintWater(QPainter& p, bool day) {
    // The gradient covers the full 160 rows, lightest at the surface. DrawGround later cuts its
    // background from this picture, so changes here show behind the dunes too.
    QLinearGradient water(0, 0, 0, 160);
    if (day) {
        water.setColorAt(0.0, Rgba(0x5c, 0xbc, 0xd6));
        water.setColorAt(0.3, Rgba(0x31, 0x94, 0xbe));
        water.setColorAt(1.0, Rgba(0x14, 0x55, 0x8c));
    } else {
        water.setColorAt(0.0, Rgba(0x1e, 0x4a, 0x78));
        water.setColorAt(0.3, Rgba(0x12, 0x36, 0x62));
        water.setColorAt(1.0, Rgba(0x07, 0x18, 0x33));
    }
    p.fillRect(QRect(0, 0, kWidth, 160), water);

    // Slanted rays of light, fading with depth.
    Lcg rng(day ? 77u : 78u);
    p.setPen(Qt::NoPen);
    const int rayAlpha = day ? 46 : 20;
    const QColor ray = day ? QColor(235, 252, 255) : QColor(170, 196, 255);
    for (int i = 0; i < 9; ++i) {
        // Nine rays start 72 pixels apart, each moved by up to 18, which keeps them spread over
        // the width without looking regular.
        const double x0 = 20 + i * 72 + rng.Range(-18, 18);
        const double w0 = rng.Range(8, 22);
        const double slant = rng.Range(0.28, 0.4);
        const double w1 = w0 * rng.Range(2.0, 3.2);
        const double len = rng.Range(110, 160);
        // A four-cornered beam that leans right and widens downwards. With w0 = 10, w1 = 25, slant
        // 0.3 and length 150, it shifts by 45 pixels and is 35 wide at the lower end.
        QPolygonF beam;
        beam << QPointF(x0, 0) << QPointF(x0 + w0, 0)
             << QPointF(x0 + w0 + slant * len + w1 / 2, len)
             << QPointF(x0 + slant * len - w1 / 2, len);
        QLinearGradient g(0, 0, 0, len);
        const int a = static_cast<int>(rayAlpha * rng.Range(0.6, 1.0));
        g.setColorAt(0.0, WithAlpha(ray, a));
        g.setColorAt(0.6, WithAlpha(ray, a / 3));
        // Fully transparent at the beam's own length, so its flat lower end cannot be seen.
        g.setColorAt(1.0, WithAlpha(ray, 0));
        p.setBrush(g);
        p.drawPolygon(beam);
    }

    // The surface seen from below: a bright wavy line and a shimmer under it.
    const QColor light = day ? QColor(236, 252, 255) : QColor(150, 180, 230);
    QPainterPath surface;
    surface.moveTo(0, 0);
    for (int x = 0; x <= kWidth; x += 2) {
        // The two sines add at most 2 either way, so the wave stays between 0.2 and 4.2 and never
        // rises out of the picture.
        const double y = 2.2 + 1.2 * std::sin(x * 0.09) + 0.8 * std::sin(x * 0.23 + 1.3);
        surface.lineTo(x, y);
    }
    surface.lineTo(kWidth, 0);
    surface.closeSubpath();
    p.setBrush(WithAlpha(light, day ? 200 : 120));
    p.drawPath(surface);
    for (int i = 0; i < 170; ++i) {
        // Crowds the glints near the surface; they lie between y = 4 and 44.
        const double y = 4 + 40 * std::pow(rng.Unit(), 1.8);
        const double x = rng.Range(-10, kWidth);
        const double len = rng.Range(5, 16) * (1.0 - y / 60.0);
        // Glints get shorter and fainter with depth: at y = 24 the length is scaled by 0.6 and the
        // alpha by 0.5.
        const int a = static_cast<int>((day ? 120 : 60) * (1.0 - y / 48.0) * rng.Range(0.4, 1.0));
        p.setPen(QPen(WithAlpha(light, std::max(a, 0)), 1.1, Qt::SolidLine, Qt::RoundCap));
        QPainterPath glint;
        glint.moveTo(x, y);
        glint.quadTo(x + len / 2, y - 1.2, x + len, y);
        p.drawPath(glint);
    }

    // Specks drifting in the deep water.
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 120; ++i) {
        const double x = rng.Range(0, kWidth);
        const double y = rng.Range(50, 160);
        // The lower bound is the same day and night, but night specks stop at 45, so the dark
        // water is not peppered with bright dots.
        const int a = static_cast<int>(rng.Range(20, day ? 70 : 45));
        p.setBrush(WithAlpha(light, a));
        p.drawEllipse(QPointF(x, y), 0.7, 0.7);
    }
}

// ---------------------------------------------------------------------------------------------
// Ground

double FarDune(double x) {
    // Stays between 23.5 and 36.5. The near sand does not rise above 40.8, so a strip of the far
    // dune remains visible at every x.
    return 30 + 4 * std::sin(x * 0.013 + 0.7) + 2.5 * std::sin(x * 0.041 + 2.1);
}

double NearSand(double x) {
    // Top edge of the near sand, between 40.8 and 59.2 in a picture 100 rows high. Stones, shells
    // and weeds take their height from this function, so they follow the sand when its shape
    // changes.
    return 50 + 5 * std::sin(x * 0.011 + 0.3) + 3 * std::sin(x * 0.029 + 1.7) +
           1.2 * std::sin(x * 0.083 + 0.4);
}

// Closes a height curve into a shape that can be filled. It starts and ends 2 pixels outside the
// picture, and callers pass a bottom of 101, so its side and lower edges fall out of view.
QPainterPath Contour(double (*height)(double), double bottom) {
    QPainterPath path;
    path.moveTo(-2, bottom);
    for (int x = -2; x <= kWidth + 2; x += 3) {
        path.lineTo(x, height(x));
    }
    path.lineTo(kWidth + 2, bottom);
    path.closeSubpath();
    return path;
}

// One tapered, bent blade of sea grass.
void PaintBlade(QPainter& p, QPointF root, double height, double bend, double width,
                const QColor& base, const QColor& tip) {
    const QPointF top = root + QPointF(bend, -height);
    // At 60 % of the height the blade has taken 15 % of its bend, so it rises almost straight and
    // curls near the tip.
    const QPointF mid = root + QPointF(bend * 0.15, -height * 0.6);
    QPainterPath blade;
    blade.moveTo(root + QPointF(-width / 2, 0));
    blade.quadTo(mid + QPointF(-width * 0.45, 0), top);
    blade.quadTo(mid + QPointF(width * 0.45, 0), root + QPointF(width / 2, 0));
    blade.closeSubpath();
    QLinearGradient g(root, top);
    g.setColorAt(0.0, base);
    g.setColorAt(1.0, tip);
    // Leaves the painter without an outline, which PaintGround relies on when it fills the near
    // sand.
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawPath(blade);
}

void PaintGrassClump(QPainter& p, bool day, double x, double baseY, int blades, double height,
                     std::uint32_t seed, bool far) {
    // Each clump has its own seed, so moving or dropping one does not change the others.
    Lcg rng(seed);
    const QColor greens[] = {QColor(0x3a, 0x86, 0x4a), QColor(0x2c, 0x72, 0x44),
                             QColor(0x52, 0x9a, 0x50), QColor(0x3f, 0x7c, 0x3c)};
    const QColor haze(0x5a, 0x98, 0xa4);
    for (int i = 0; i < blades; ++i) {
        // Spaces the blades 3.2 apart around x: six blades stand at -8 to 8 before the jitter.
        const double dx = (i - (blades - 1) / 2.0) * 3.2 + rng.Range(-1.2, 1.2);
        const double h = height * rng.Range(0.6, 1.0);
        // Outer blades lean outwards in proportion to their offset, so the clump fans open.
        const double bend = (dx * 0.8) + rng.Range(-9, 9);
        // The top two bits give 0..3, one index for each of the four greens; the table and the
        // shift must change together.
        QColor base = greens[rng.Next() >> 30];
        QColor tip = base.lighter(135);
        if (far) {
            // Far weeds are mixed towards a blue-green haze before the night colouring, so
            // distance shows in both lightings.
            base = Mix(base, haze, 0.55);
            tip = Mix(tip, haze, 0.6);
        }
        // The root goes 3 pixels below the given line, so that a dune painted afterwards hides the
        // cut lower ends.
        PaintBlade(p, QPointF(x + dx, baseY + 3), h, bend, far ? 2.6 : 3.6, Lit(day, base),
                   Lit(day, tip));
    }
}

void PaintStone(QPainter& p, bool day, double x, double y, double rx, double ry,
                const QColor& colour) {
    p.setPen(Qt::NoPen);
    // A translucent shadow, shifted a little right and low, opposite to the highlight on the upper
    // left of the stone.
    p.setBrush(Lit(day, QColor(60, 50, 35, 70)));
    p.drawEllipse(QPointF(x + rx * 0.15, y + ry * 0.75), rx * 1.05, ry * 0.35);
    QRadialGradient g(QPointF(x - rx * 0.35, y - ry * 0.45), std::max(rx, ry) * 1.3);
    g.setColorAt(0.0, Lit(day, colour.lighter(135)));
    g.setColorAt(0.6, Lit(day, colour));
    g.setColorAt(1.0, Lit(day, colour.darker(150)));
    p.setBrush(g);
    QPainterPath stone;
    // The outline starts and ends at y + 0.55 ry and closes with a straight line, giving the stone
    // a flat base to rest on. The y passed in is therefore near its middle, not its foot.
    stone.moveTo(x - rx, y + ry * 0.55);
    stone.cubicTo(x - rx * 1.05, y - ry * 0.6, x - rx * 0.4, y - ry, x + rx * 0.1, y - ry);
    stone.cubicTo(x + rx * 0.7, y - ry, x + rx * 1.05, y - ry * 0.3, x + rx, y + ry * 0.55);
    stone.closeSubpath();
    p.drawPath(stone);
}

void PaintScallop(QPainter& p, bool day, double x, double y, double size, double angle) {
    // Works in coordinates centred on the shell; the restore at the end keeps the move and turn
    // from reaching later drawing.
    p.save();
    p.translate(x, y);
    p.rotate(angle);
    QPainterPath fan;
    fan.moveTo(0, size * 0.35);
    // Qt measures angles counter-clockwise from the right, so this runs clockwise from lower left
    // over the top to lower right. The straight lines to the start point below the centre complete
    // the fan.
    fan.arcTo(QRectF(-size, -size * 0.75, 2 * size, 2 * size * 0.9), 200, -220);
    fan.closeSubpath();
    QRadialGradient g(QPointF(0, size * 0.3), size * 1.2);
    g.setColorAt(0.0, Lit(day, QColor(0xf2, 0xd6, 0xc4)));
    g.setColorAt(1.0, Lit(day, QColor(0xd2, 0xa0, 0x8c)));
    p.setPen(QPen(Lit(day, QColor(0x9a, 0x70, 0x62)), 0.8));
    p.setBrush(g);
    p.drawPath(fan);
    p.setPen(QPen(Lit(day, QColor(0xb0, 0x82, 0x72)), 0.7));
    for (int k = -2; k <= 2; ++k) {
        // Five ribs at 38, 64, 90, 116 and 142 degrees spread from the fan's lower point. The sine
        // is subtracted because y grows downwards.
        const double a = (90 + k * 26) * kPi / 180;
        p.drawLine(QPointF(0, size * 0.35),
                   QPointF(std::cos(a) * size * 0.85, size * 0.1 - std::sin(a) * size * 0.75));
    }
    p.restore();
}

void PaintStarfish(QPainter& p, bool day, double x, double y, double size, double angle) {
    QPainterPath star;
    for (int k = 0; k < 10; ++k) {
        // Ten corners 36 degrees apart; the -90 puts the first arm straight up when angle is 0.
        const double a = (angle + k * 36 - 90) * kPi / 180;
        // Even corners are arm tips and odd ones the notches between them: for size 9, radii 9 and
        // 3.78.
        const double r = (k % 2 == 0) ? size : size * 0.42;
        // Heights are squeezed to 0.6, as for a star lying flat on the sand and seen at a slant.
        const QPointF pt(x + std::cos(a) * r, y + std::sin(a) * r * 0.6);
        if (k == 0) {
            star.moveTo(pt);
        } else {
            star.lineTo(pt);
        }
    }
    star.closeSubpath();
    p.setPen(
        QPen(Lit(day, QColor(0xa8, 0x5a, 0x40)), 1.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Lit(day, QColor(0xd8, 0x84, 0x5e)));
    p.drawPath(star);
    p.setPen(Qt::NoPen);
    p.setBrush(Lit(day, QColor(0xf0, 0xc0, 0x98)));
    p.drawEllipse(QPointF(x, y), size * 0.16, size * 0.1);
}

void PaintGround(QPainter& p, bool day) {
    // Far dune in the haze, with a few far weeds.
    const QColor farTop(0x86, 0x9e, 0x96);
    const QColor farBottom(0x9c, 0xa2, 0x86);
    QLinearGradient farFill(0, 24, 0, 60);
    farFill.setColorAt(0.0, Lit(day, farTop));
    farFill.setColorAt(1.0, Lit(day, farBottom));
    // These weeds come before the dune so that its fill covers their roots; the near clumps and
    // the near sand follow the same order.
    PaintGrassClump(p, day, 160, FarDune(160), 5, 22, 301, true);
    PaintGrassClump(p, day, 470, FarDune(470), 4, 18, 302, true);
    PaintGrassClump(p, day, 585, FarDune(585), 5, 20, 303, true);
    p.setPen(Qt::NoPen);
    p.setBrush(farFill);
    p.drawPath(Contour(FarDune, 101));
    PaintStone(p, day, 330, FarDune(330) + 2, 11, 5, QColor(0x7c, 0x8e, 0x8c));

    // Near sand with ripples and grains.
    QLinearGradient sand(0, 40, 0, 100);
    sand.setColorAt(0.0, Lit(day, QColor(0xd6, 0xbe, 0x8c)));
    sand.setColorAt(0.5, Lit(day, QColor(0xc6, 0xa8, 0x74)));
    sand.setColorAt(1.0, Lit(day, QColor(0xa8, 0x8a, 0x5a)));
    PaintGrassClump(p, day, 46, NearSand(46), 6, 44, 401, false);
    PaintGrassClump(p, day, 262, NearSand(262), 7, 52, 402, false);
    PaintGrassClump(p, day, 520, NearSand(520), 6, 40, 403, false);
    // No pen is set here: the grass blades just painted have left the outline off.
    p.setBrush(sand);
    const QPainterPath near = Contour(NearSand, 101);
    p.drawPath(near);
    p.save();
    // Keeps the rim, ripples and grains on the sand. It also cuts away the upper half of the rim
    // line, which is centred on the edge.
    p.setClipPath(near);
    p.setPen(QPen(Lit(day, QColor(0xf0, 0xdc, 0xae, 150)), 1.4));
    p.setBrush(Qt::NoBrush);
    QPainterPath rim;
    rim.moveTo(-2, NearSand(-2));
    // Takes the same x steps as Contour, so the rim lies exactly on the edge of the filled shape
    // rather than beside it.
    for (int x = 1; x <= kWidth + 2; x += 3) {
        rim.lineTo(x, NearSand(x));
    }
    p.drawPath(rim);
    Lcg rng(5150u);
    for (int row = 0; row < 4; ++row) {
        // Rows lie 10, 19.5, 29 and 38.5 pixels under the sand's edge and follow its curve.
        const double depth = 10 + row * 9.5;
        // Starting left of the picture lets a ripple be cut by the edge instead of each row
        // beginning at it.
        double x = rng.Range(-30, 0);
        while (x < kWidth) {
            const double len = rng.Range(30, 80);
            QPainterPath ripple;
            // Eleven points along the ripple, each taken from NearSand, so a ripple bends with the
            // dune beneath it.
            for (int k = 0; k <= 10; ++k) {
                const double xx = x + len * k / 10.0;
                const double yy = NearSand(xx) + depth + 1.3 * std::sin(xx * 0.2);
                if (k == 0) {
                    ripple.moveTo(xx, yy);
                } else {
                    ripple.lineTo(xx, yy);
                }
            }
            p.setPen(
                QPen(Lit(day, QColor(0x9c, 0x80, 0x52, 90)), 1.1, Qt::SolidLine, Qt::RoundCap));
            p.drawPath(ripple);
            p.setPen(
                QPen(Lit(day, QColor(0xec, 0xd8, 0xa8, 90)), 0.9, Qt::SolidLine, Qt::RoundCap));
            // A light copy 1.3 pixels higher turns the dark line into a small ridge.
            p.drawPath(QTransform::fromTranslate(0, -1.3).map(ripple));
            // Moves on by at least 40 pixels, ripple and gap together, so the loop ends.
            x += len + rng.Range(10, 40);
        }
    }
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 1100; ++i) {
        const double x = rng.Range(0, kWidth);
        // NearSand stays under 59.2, so there is room left down to 100 and the range cannot turn
        // round.
        const double y = rng.Range(NearSand(x) + 2, 100);
        const bool dark = (rng.Next() >> 31) != 0;
        p.setBrush(dark ? Lit(day, QColor(0x8a, 0x70, 0x48, 110))
                        : Lit(day, QColor(0xf4, 0xe6, 0xc0, 120)));
        p.drawEllipse(QPointF(x, y), rng.Range(0.4, 0.9), rng.Range(0.4, 0.8));
    }
    // Drops the clip, or stones and weeds reaching above the sand's edge would be cut off.
    p.restore();

    // Stones, shells and a starfish lying on the sand, and the front weeds.
    PaintStone(p, day, 112, NearSand(112) + 8, 16, 10, QColor(0x8e, 0x88, 0x80));
    PaintStone(p, day, 132, NearSand(132) + 13, 8, 5, QColor(0x9a, 0x8c, 0x7a));
    PaintStone(p, day, 400, NearSand(400) + 6, 20, 12, QColor(0x84, 0x80, 0x7c));
    PaintStone(p, day, 425, NearSand(425) + 12, 9, 5.5, QColor(0x96, 0x90, 0x84));
    PaintStone(p, day, 612, NearSand(612) + 18, 10, 6, QColor(0x8c, 0x86, 0x7a));
    PaintStone(p, day, 318, NearSand(318) + 30, 7, 4, QColor(0x90, 0x84, 0x74));
    PaintScallop(p, day, 196, NearSand(196) + 22, 7, -10);
    PaintScallop(p, day, 478, NearSand(478) + 30, 6, 12);
    PaintScallop(p, day, 24, NearSand(24) + 34, 5.5, 4);
    PaintStarfish(p, day, 350, NearSand(350) + 18, 9, 8);
    PaintStarfish(p, day, 574, NearSand(574) + 36, 7, -14);
    // These weeds come after the sand, so they stand in front of it with their roots in view.
    PaintGrassClump(p, day, 150, NearSand(150) + 4, 4, 30, 404, false);
    PaintGrassClump(p, day, 372, NearSand(372) + 6, 5, 36, 405, false);
    PaintGrassClump(p, day, 626, NearSand(626) + 4, 5, 38, 406, false);
}

// ---------------------------------------------------------------------------------------------
// Monster

struct ValveShape {
    double length;  // hinge to tip
    double width;   // widest point, from the seam outward
};

// One valve seen edge-on, hinge at the origin, tip at (0, -length); the left valve bulges to
// negative x. Narrow at the hinge and broad and round at the top, like a mussel.
QPainterPath ValvePath(ValveShape s, bool left) {
    // The curve below reaches about 0.914 of its w, so dividing by 0.915 makes the widest point
    // come out at s.width: for 19, w is 20.8 and the bulge 19.
    const double w = (left ? -s.width : s.width) / 0.915;
    QPainterPath path;
    path.moveTo(0, 0);
    // The last control point is level with the tip, so the top is round and no part rises above
    // -s.length; the frames rely on this for their height.
    path.cubicTo(0.9 * w, -0.35 * s.length, 1.5 * w, -s.length, 0, -s.length);
    // The seam is the straight line x = 0, along which both valves meet without a gap when neither
    // is turned.
    path.lineTo(0, 0);
    path.closeSubpath();
    return path;
}

// One palette for the shell, whatever the time of day: the monster frames are not passed through
// Lit.
const QColor kShellDark(0x26, 0x20, 0x36);
const QColor kShellMid(0x45, 0x3c, 0x62);
const QColor kShellLight(0x6e, 0x63, 0x94);
const QColor kShellRim(0x14, 0x10, 0x1c);
const QColor kRidge(0x82, 0x78, 0xaa);
const QColor kTooth(0xee, 0xe6, 0xd2);

void PaintValve(QPainter& p, ValveShape s, bool left, bool teeth) {
    const QPainterPath valve = ValvePath(s, left);
    // Sign of the side this valve bulges to, used to mirror the shading and the teeth.
    const double side = left ? -1 : 1;
    QRadialGradient g(QPointF(side * s.width * 0.5, -s.length * 0.72), s.length * 0.75);
    g.setColorAt(0.0, kShellLight);
    g.setColorAt(0.45, kShellMid);
    g.setColorAt(1.0, kShellDark);
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawPath(valve);

    // Growth ridges around the hinge.
    p.save();
    p.setClipPath(valve);
    p.setBrush(Qt::NoBrush);
    for (double f : {0.42, 0.6, 0.76, 0.9}) {
        p.setPen(QPen(WithAlpha(kRidge, 150), 1.3));
        // Scales the path about the hinge at the origin rather than the painter, so the ridges
        // shrink towards the hinge while the pen keeps its width of 1.3.
        p.drawPath(QTransform::fromScale(f, f).map(valve));
    }
    p.restore();

    if (teeth) {
        // Small blunt teeth along the lip, pointing across the gap.
        p.setPen(QPen(kShellRim, 0.8));
        p.setBrush(kTooth);
        for (int k = 0; k < 5; ++k) {
            // Five teeth from 0.5 to 0.86 of the length, in the upper half where the open valves
            // stand farthest apart.
            const double y = -s.length * (0.5 + 0.09 * k);
            QPainterPath tooth;
            tooth.moveTo(0, y - 3);
            // The minus sign points the tooth away from its own valve, towards the other one.
            tooth.lineTo(-side * 4.2, y);
            tooth.lineTo(0, y + 3);
            tooth.closeSubpath();
            p.drawPath(tooth);
        }
    }
    // The outline goes last, so that it covers the ridge ends and the feet of the teeth.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(kShellRim, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(valve);
}

// The eye on the outer face of the left valve, in the valve's own coordinates.
void PaintEye(QPainter& p, ValveShape s, double lookAngle) {
    // Halfway out on the left valve, whose bulge has negative x. The painter must already be
    // turned to that valve, as both callers do.
    const QPointF c(-s.width * 0.5, -s.length * 0.62);
    const double r = 7.5;
    p.setPen(QPen(kShellRim, 1.4));
    QRadialGradient iris(c + QPointF(-1.5, -2), r * 1.2);
    iris.setColorAt(0.0, QColor(0xff, 0xc8, 0x60));
    iris.setColorAt(0.6, QColor(0xff, 0x9a, 0x24));
    iris.setColorAt(1.0, QColor(0xe0, 0x74, 0x10));
    p.setBrush(iris);
    p.drawEllipse(c, r, r);
    // Moves the pupil by 2.2; with its radius of 3.6 it reaches 5.8 and stays within the iris of
    // 7.5. The angle is in the painter's turned coordinates, and a negative one looks up.
    const QPointF look(std::cos(lookAngle) * 2.2, std::sin(lookAngle) * 2.2);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x18, 0x10, 0x14));
    p.drawEllipse(c + look, 3.6, 3.6);
    p.setBrush(QColor(255, 255, 255));
    p.drawEllipse(c + look + QPointF(-1.4, -1.5), 1.4, 1.4);
    // A soft brow makes it look curious rather than angry.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(kShellRim, 1.6, Qt::SolidLine, Qt::RoundCap));
    // drawArc counts in sixteenths of a degree, hence the 16: the brow runs from 40 to 140
    // degrees, over the top of the eye.
    p.drawArc(QRectF(c.x() - r - 1.5, c.y() - r - 2.5, 2 * r + 3, 2 * r + 3), 40 * 16, 100 * 16);
}

void PaintMorsel(QPainter& p, QPointF c, double r, bool bitten) {
    QPainterPath morsel;
    morsel.addEllipse(c, r, r);
    if (bitten) {
        // The bite is a disc of about half the radius at the upper right, cut from the path
        // itself, so the outline follows the bitten edge.
        QPainterPath bite;
        bite.addEllipse(c + QPointF(r * 0.85, -r * 0.55), r * 0.55, r * 0.55);
        morsel = morsel.subtracted(bite);
    }
    QRadialGradient g(c + QPointF(-r * 0.35, -r * 0.4), r * 1.3);
    g.setColorAt(0.0, QColor(0xff, 0x6a, 0x5a));
    g.setColorAt(0.5, QColor(0xe8, 0x22, 0x1e));
    g.setColorAt(1.0, QColor(0xb4, 0x10, 0x12));
    p.setPen(QPen(QColor(0x80, 0x0c, 0x10), 1.0));
    p.setBrush(g);
    p.drawPath(morsel);
}

// Bottom edge of the figure a little below the frame, so that it stands on the bottom row.
constexpr double kGround = 100.4;

// The closed lip: a few small teeth peeking out of the seam, to either side in turn.
void PaintClosedLip(QPainter& p, ValveShape s) {
    p.setPen(QPen(kShellRim, 0.8));
    p.setBrush(kTooth);
    for (int k = 0; k < 4; ++k) {
        const double y = -s.length * (0.5 + 0.1 * k);
        // Teeth alternate left and right of the seam. They must be painted after both valves,
        // whose fills would cover them.
        const double side = (k % 2 == 0) ? -1 : 1;
        QPainterPath tooth;
        tooth.moveTo(0, y - 2.6);
        tooth.lineTo(side * 3.4, y);
        tooth.lineTo(0, y + 2.6);
        tooth.closeSubpath();
        p.drawPath(tooth);
    }
}

// A soft dark foot on which the shell stands, centred at x.
void PaintFoot(QPainter& p, double x) {
    p.setPen(QPen(kShellRim, 1.4));
    p.setBrush(kShellDark);
    // Reaches a little below kGround, so the foot is cut by the frame rather than floating above
    // its lower edge.
    p.drawEllipse(QPointF(x, kGround - 4), 15, 5.5);
}

// Frames 0..6: the closed shell tipping from lying flat (0) to upright (6), its height growing
// in even steps.
void PaintClosedMonster(QPainter& p, int frame) {
    const ValveShape s{81, 19};
    // Both valves as one shape, used for measuring; the painting below treats them one by one.
    const QPainterPath shell = ValvePath(s, true).united(ValvePath(s, false));
    const auto box = [&shell](double tilt) {
        QTransform rot;
        rot.rotate(tilt);
        return rot.map(shell).boundingRect();
    };
    // Lying flat, the box is as high as both valves are wide, about 38. Frames then rise by about
    // 7.2 each up to 81; frame 3 aims at about 59.5.
    const double flat = box(90).height();
    const double target = flat + (s.length - flat) * frame / 6.0;
    double lo = 0;  // the taller end
    double hi = 90;
    // Halves the interval of tilts until the box has the wanted height: too tall moves lo up,
    // otherwise hi comes down. Forty halvings of 90 degrees leave far less than a pixel can show.
    for (int i = 0; i < 40; ++i) {
        const double mid = (lo + hi) / 2;
        (box(mid).height() > target ? lo : hi) = mid;
    }
    // The two end frames take their exact angle instead of the search's near value.
    const double tilt = frame == 6 ? 0.0 : frame == 0 ? 90.0 : (lo + hi) / 2;
    const QRectF b = box(tilt);
    // Centres the turned shell at x = 50 and puts its lowest point on kGround. The hinge, at the
    // origin, lands at the shift itself.
    const QPointF shift(50 - b.center().x(), kGround - b.bottom());
    // Near upright the shell stands on its foot, right under the hinge.
    if (tilt < 30) {
        // Before the painter is moved and turned, so the foot stays level, and before the valves,
        // so the shell covers its top.
        PaintFoot(p, shift.x());
    }
    // Move first, then turn: in this order the turn is about the hinge, as in the box the shift
    // was taken from.
    p.translate(shift);
    p.rotate(tilt);
    PaintValve(p, s, false, false);
    // The shell tips to the right, which brings the left valve and its eye uppermost when it lies
    // flat.
    PaintValve(p, s, true, false);
    PaintClosedLip(p, s);
    // The eye looks ahead, toward the side it tips over to.
    PaintEye(p, s, -tilt * kPi / 180.0 - 0.3);
}

// Frames 7..13: upright with the valves open in a V around a red morsel, then closing.
void PaintEatingMonster(QPainter& p, int frame) {
    // Both tables have one entry for each of frames 7..13, read at frame - 7, so another frame
    // number would read outside them.
    static constexpr double kOpening[] = {24, 21, 19, 18, 12, 6, 0};  // degrees per valve
    static constexpr double kMorsel[] = {12.5, 9, 5.5, 0, 0, 0, 0};   // radius
    const int k = frame - 7;
    const double open = kOpening[k];
    ValveShape s{82, 19};
    // Keep the top near the same row while the valves swing: fit the length to the height.
    const auto height = [&](ValveShape v) {
        QTransform l;
        l.rotate(-open);
        QTransform r;
        r.rotate(open);
        // The highest point of either turned valve, as a height above the hinge.
        return -std::min(l.map(ValvePath(v, true)).boundingRect().top(),
                         r.map(ValvePath(v, false)).boundingRect().top());
    };
    for (int pass = 0; pass < 3; ++pass) {
        // The width stays fixed, so the height does not grow exactly with the length and the
        // scaling is repeated. With closed valves the first pass already turns 82 into 74.6 and
        // the others change nothing.
        s.length *= 74.6 / height(s);
    }
    const QPointF hinge(50, kGround - 1.5);

    PaintFoot(p, 50);

    // The soft inside, seen between the valves.
    if (open > 0) {
        QPainterPath inside;
        // Sine and cosine need radians, while QTransform and QPainter turn in degrees. The two
        // straight edges follow the seams of the opened valves.
        const double a = open * kPi / 180;
        const double reach = s.length * 0.55;
        inside.moveTo(hinge);
        inside.lineTo(hinge + QPointF(-std::sin(a) * reach, -std::cos(a) * reach));
        inside.quadTo(hinge + QPointF(0, -reach * 0.8),
                      hinge + QPointF(std::sin(a) * reach, -std::cos(a) * reach));
        inside.closeSubpath();
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x4c, 0x26, 0x46));
        p.drawPath(inside);
    }

    p.save();
    p.translate(hinge);
    p.rotate(open);
    // Right and left valves turn by opposite angles about the same hinge, each within its own save
    // and restore so that the turns do not add up. Teeth show while there is a gap.
    PaintValve(p, s, false, open > 0);
    p.restore();
    p.save();
    p.translate(hinge);
    p.rotate(-open);
    PaintValve(p, s, true, open > 0);
    // The exact comparison is sound because the last table entry is a literal 0.
    if (open == 0) {
        PaintClosedLip(p, s);
    }
    // About 56 degrees above the horizontal in the valve's coordinates, towards the morsel.
    PaintEye(p, s, -kPi / 2 + 0.6);
    p.restore();

    // Painted last, so it lies over the valves. It is whole in frame 7, bitten in 8 and 9, and
    // gone from frame 10 on.
    if (kMorsel[k] > 0) {
        PaintMorsel(p, QPointF(50, 46), kMorsel[k], k > 0);
    }
}

// Every pixel either opaque or transparent: alpha at 50 % or more becomes opaque with its
// colour, the rest transparent black.
void ThresholdMask(QImage& image) {
    // Reads lines as QRgb, so the image must have a 32-bit format; the division below also expects
    // premultiplied colours, as DrawMonsterFrame supplies.
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb px = line[x];
            const int a = qAlpha(px);
            if (a < 128) {
                line[x] = 0;
            } else {
                // Undoes the premultiplication with rounding, or edge pixels would turn out too
                // dark once opaque: 100 at alpha 200 gives 25600 / 200 = 128.
                const auto un = [a](int v) { return std::min(255, (v * 255 + a / 2) / a); };
                line[x] = qRgba(un(qRed(px)), un(qGreen(px)), un(qBlue(px)), 255);
            }
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Icon

void PaintIconDisc(QPainter& p, QPointF c, double r, QRgb fill, QRgb rim) {
    p.setPen(QPen(QColor::fromRgb(rim), 2.2));
    p.setBrush(QColor::fromRgb(fill));
    p.drawEllipse(c, r, r);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 150));
    // A translucent highlight at the upper left, sized from the radius so that it suits all three
    // discs.
    p.drawEllipse(c + QPointF(-r * 0.35, -r * 0.38), r * 0.28, r * 0.22);
}

}  // namespace

// The picture is 640 by 320, and both sky painters cover it fully before adding detail.
QImage DrawSky(bool day) {
    QImage image = Opaque(kWidth, 320);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    if (day) {
        PaintDaySky(p);
    } else {
        PaintNightSky(p);
    }
    return image;
}

QImage DrawWater(bool day) {
    QImage image = Opaque(kWidth, 160);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    PaintWater(p, day);
    return image;
}

// The ground is 640 by 100, cut from rows 49 to 148 of the 160-row water picture for the same time
// of day. The water stays visible above the dunes, so the result is opaque with no mask needed.
QImage DrawGround(bool day) {
    // The water behind the bottom continues the water picture below its upper band.
    QImage image = DrawWater(day).copy(0, 49, kWidth, 100);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    PaintGround(p, day);
    return image;
}

QImage DrawMonsterFrame(int frame) {
    QImage image(kMonsterFrameSize, kMonsterFrameSize, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    // Numbers out of range take the nearest frame: -1 draws frame 0. The eating tables cover seven
    // frames from 7 on, so kMonsterFrameCount must not exceed 14 unless they grow too.
    const int f = std::clamp(frame, 0, kMonsterFrameCount - 1);
    {
        // The inner block ends the painter before ThresholdMask works on the pixels directly.
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        if (f <= 6) {
            PaintClosedMonster(p, f);
        } else {
            PaintEatingMonster(p, f);
        }
    }
    ThresholdMask(image);
    return image;
}

std::array<QImage, kMonsterFrameCount> DrawMonsterFrames() {
    std::array<QImage, kMonsterFrameCount> frames;
    for (int i = 0; i < kMonsterFrameCount; ++i) {
        frames[static_cast<std::size_t>(i)] = DrawMonsterFrame(i);
    }
    return frames;
}

QImage DrawProgramIcon(int size) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        // Everything below is laid out on a 64 by 64 grid and scaled, pens included: at size 32
        // the 2.4 border becomes 1.2 pixels wide.
        p.scale(size / 64.0, size / 64.0);
        const QRectF tile(2, 2, 60, 60);
        QPainterPath frame;
        frame.addRoundedRect(tile, 13, 13);
        QLinearGradient water(0, 2, 0, 62);
        water.setColorAt(0.0, QColor(0x6c, 0xd0, 0xec));
        water.setColorAt(0.55, QColor(0x2a, 0x8c, 0xc4));
        water.setColorAt(1.0, QColor(0x16, 0x52, 0x92));
        p.setPen(Qt::NoPen);
        p.setBrush(water);
        p.drawPath(frame);

        p.save();
        // Rays and sand run to the grid's edge at 64 and past it; the clip trims them to the
        // rounded tile.
        p.setClipPath(frame);
        p.setBrush(QColor(255, 255, 255, 40));
        for (double x : {10.0, 30.0, 46.0}) {
            QPolygonF ray;
            ray << QPointF(x, 0) << QPointF(x + 5, 0) << QPointF(x + 20, 64) << QPointF(x + 8, 64);
            p.drawPolygon(ray);
        }
        QPainterPath sand;
        sand.moveTo(0, 64);
        sand.lineTo(0, 53);
        sand.cubicTo(16, 48, 34, 56, 64, 50);
        sand.lineTo(64, 64);
        sand.closeSubpath();
        p.setBrush(QColor(0xd8, 0xbe, 0x86));
        p.drawPath(sand);
        p.restore();

        // After the restore, so the discs are not clipped, and over the sand, which the lowest one
        // touches.
        PaintIconDisc(p, QPointF(23, 23), 11, 0xFFF00F0F, 0xFFF00FC0);
        PaintIconDisc(p, QPointF(44, 32), 8.5, 0xFFEFEF0F, 0xFF3008EF);
        PaintIconDisc(p, QPointF(25, 45), 7, 0xFF0FF00F, 0xFF0FC7F0);

        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QColor(0x0c, 0x34, 0x62), 2.4));
        // The border is drawn last, since it covers the clipped edges of the rays and the sand.
        p.drawPath(frame);
    }
    // Callers get straight alpha rather than the premultiplied form used for painting.
    return image.convertToFormat(QImage::Format_ARGB32);
}

}  // namespace tirhan
