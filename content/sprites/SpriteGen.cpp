/*
 * Paints the game's icons and interface pieces in code and registers them by name with
 * engine::ui::Sprites. BuildGameSprites is the driver: it calls one small painter per sprite or
 * family, which layers paths on its own Canvas from back to front and ends in Put, where the
 * pixels become RGBA bytes. Numbered families take their variants from the index by remainders and
 * small colour tables, so a given index gives the same picture on each run. GameSpriteNames spells
 * out the same names without drawing, so a sprite added or renamed in one place has to be changed
 * in the other too.
 */
#include "content/sprites/SpriteGen.h"

#include "engine/ui/Atlas.h"
#include "content/sprites/Canvas.h"

#include <cmath>
#include <functional>

namespace spritegen {

namespace {

// One border value serves all four edges and is in canvas pixels, like the shapes. Button, Panel
// and Frame pass a little more than inset plus corner radius, for example 24 for a button whose
// corner ends at 4 + 18 = 22. The byte buffer is freed on return, so nothing may hold its pointer
// after the call.
void Put(const std::string& name, const Canvas& c, float ppu = 2.0f, float border = 0) {
    auto px = c.ToRgba8();
    engine::ui::Sprites::Add(name, c.width(), c.height(), px.data(), ppu, border, border, border, border);
}

// ---------------------------------------------------------------- chrome

void Button(const std::string& name, uint32_t top, uint32_t bottom) {
    // The spare height below is for the shadow: the body ends at y = 65, the shadow is moved down
    // 3 to 68, and the last 4 rows take its blur. A larger blur or offset needs a taller canvas.
    Canvas c(96, 72);
    Path body;
    body.RoundRect(4, 3, 88, 62, 18);
    c.Shadow(body, Hex(0x000000, 0.55f), 2.5f, 0, 3);
    Path rim;
    rim.RoundRect(4, 3, 88, 62, 18);
    // The rim repeats the body's outline exactly, so the shadow shows just outside it. The face is
    // inset by 2 on each side, which leaves a 2-pixel dark border.
    c.Fill(rim, Hex(0x0b1320, 0.95f));
    Path face;
    face.RoundRect(6, 5, 84, 58, 16);
    c.Fill(face, Linear({0, 5}, Hex(top), {0, 63}, Hex(bottom)));
    Path gloss;
    gloss.RoundRect(9, 7, 78, 24, 12);
    c.Fill(gloss, Linear({0, 7}, Hex(0xffffff, 0.45f), {0, 31}, Hex(0xffffff, 0.04f)));
    Path lip;
    // The lip darkens the last 7 rows of the face, y = 56 to 63, to suggest thickness. It has to
    // follow the face or it would be painted over.
    lip.RoundRect(6, 56, 84, 7, 4);
    c.Fill(lip, Hex(0x000000, 0.18f));
    Put(name, c, 2.0f, 24);
}

void Panel(const std::string& name, uint32_t top, uint32_t bottom, uint32_t edge, float alpha) {
    Canvas c(96, 96);
    Path outer;
    outer.RoundRect(2, 2, 92, 92, 22);
    // The edge colour is laid under the whole panel, not just around it. When alpha is below 1 it
    // therefore tints the face as well as forming the 3-pixel border.
    c.Fill(outer, Hex(edge, 0.9f));
    Path inner;
    inner.RoundRect(5, 5, 86, 86, 19);
    c.Fill(inner, Linear({0, 5}, Hex(top, alpha), {0, 91}, Hex(bottom, alpha)));
    Path hi;
    hi.RoundRect(7, 7, 82, 3, 2);
    c.Fill(hi, Hex(0xffffff, 0.10f));
    Put(name, c, 2.0f, 30);
}

// Two nested rounded rectangles filled even-odd, so the area inside the second stays open. Both
// wind the same way, and a non-zero fill would give a solid plate. A width of 30 or more leaves no
// hole at all, since its size is 60 - 2 * width.
void Frame(const std::string& name, uint32_t color, float width) {
    Canvas c(64, 64);
    Path ring;
    ring.RoundRect(2, 2, 60, 60, 14);
    Path hole;
    // The inner radius shrinks with the width so that the band keeps an even thickness round the
    // corners: width 3 gives 11, width 6 gives 8. The floor of 2 takes over from width 12.
    hole.RoundRect(2 + width, 2 + width, 60 - 2 * width, 60 - 2 * width, std::max(2.0f, 14 - width));
    ring.Add(hole);
    c.Fill(ring, Linear({0, 2}, Shade(Hex(color), 1.35f), {0, 62}, Hex(color)), true);
    Put(name, c, 2.0f, 20);
}

void Bar(const std::string& name, uint32_t top, uint32_t bottom) {
    Canvas c(64, 32);
    Path p;
    p.RoundRect(1, 1, 62, 30, 14);
    c.Fill(p, Linear({0, 1}, Hex(top), {0, 31}, Hex(bottom)));
    Path gloss;
    gloss.RoundRect(4, 3, 56, 11, 6);
    c.Fill(gloss, Hex(0xffffff, 0.30f));
    // The 14-pixel borders at top and bottom leave 4 of the 32 rows between them, so changing the
    // canvas height means changing the border as well.
    Put(name, c, 2.0f, 14);
}

void BarBack(const std::string& name) {
    Canvas c(64, 32);
    Path p;
    p.RoundRect(0.5f, 0.5f, 63, 31, 15);
    c.Fill(p, Hex(0x03070d, 0.9f));
    Path in;
    in.RoundRect(2.5f, 2.5f, 59, 27, 13);
    // The gradient runs from dark at the top to lighter at the bottom, the reverse of Bar, which
    // makes the trough look sunken beneath a fill.
    c.Fill(in, Linear({0, 2}, Hex(0x0e1826), {0, 30}, Hex(0x1c2a3d)));
    Put(name, c, 2.0f, 15);
}

void Knob(const std::string& name) {
    Canvas c(72, 72);
    Path p;
    p.Circle(36, 36, 30);
    c.Shadow(p, Hex(0x000000, 0.6f), 3, 0, 3);
    c.Fill(p, Hex(0x0b1320));
    Path f;
    f.Circle(36, 36, 27);
    // The bright centre sits up and to the left of the knob's own centre at 36, 36, so the disc
    // reads as a dome lit from that side.
    c.Fill(f, Radial({30, 26}, 34, Hex(0xffffff), Hex(0x9fb6cc)));
    Path dot;
    dot.Circle(36, 36, 8);
    c.Fill(dot, Hex(0x2f8fe0));
    Put(name, c, 2.0f);
}

// This overload hides the Paint maker of the same name inside the unnamed namespace. Calls such as
// Solid(white) in DrawEquipment still reach the Paint version through argument-dependent lookup,
// because their argument is an Rgba from spritegen.
void Solid(const std::string& name, Rgba color, int size = 8) {
    Canvas c(size, size);
    Path p;
    p.Rect(0, 0, static_cast<float>(size), static_cast<float>(size));
    c.Fill(p, color);
    Put(name, c, 1.0f);
}

void Glow(const std::string& name, uint32_t color) {
    Canvas c(128, 128);
    Path p;
    p.Circle(64, 64, 63);
    // Both stops share one colour and differ in alpha alone, so the glow fades without a change of
    // hue. Alpha reaches zero at the circle's own radius, which hides its edge.
    c.Fill(p, Radial({64, 64}, 63, Hex(color, 0.9f), Hex(color, 0.0f)));
    Put(name, c);
}

// ---------------------------------------------------------------- shapes

// A fighter seen from above, nose up, in a 100-unit box centred on 0.
Path Jet() {
    Path p;
    // The points run down the right side from the nose and back up the left, each left point
    // mirroring a right one, so edit them in pairs. The outline spans x from -44 to 44 and y from
    // -48 to 46; RadarJet halves that to 44 by 47 pixels for its 56-pixel canvas.
    p.Poly({{0, -48}, {6, -30}, {7, -8}, {44, 10}, {44, 18}, {8, 14}, {7, 30}, {20, 40}, {20, 46}, {0, 42},
            {-20, 46}, {-20, 40}, {-7, 30}, {-8, 14}, {-44, 18}, {-44, 10}, {-7, -8}, {-6, -30}});
    return p;
}

// Takes the box of the whole round but fills just its lower 58 percent. BulletTip is given nearly
// the same box and fills the top, so the two must agree on where they meet.
Path Cartridge(float x, float y, float w, float h) {
    Path p;
    p.RoundRect(x, y + h * 0.42f, w, h * 0.58f, w * 0.12f);
    return p;
}

// Traces the upper half of an ellipse in 17 points, from the left base over the top to the right
// base. The base lies at 0.44 of the height while the case starts at 0.42, so at h = 70 they
// overlap by 1.4 pixels and no seam shows.
Path BulletTip(float x, float y, float w, float h) {
    Path p;
    std::vector<Pt> pts;
    const int n = 16;
    for (int i = 0; i <= n; ++i) {
        float t = static_cast<float>(i) / n;
        float a = t * 3.14159f;
        pts.push_back({x + w * 0.5f - std::cos(a) * w * 0.5f, y + h * 0.44f - std::sin(a) * h * 0.44f});
    }
    p.Poly(pts);
    return p;
}

// Paints a nearly full-size plate, so it has to come before the item. The tint is strongest near
// the upper middle and falls off to dark navy, which keeps the item in front readable.
void SlotBack(Canvas& c, uint32_t tint) {
    Path back;
    back.RoundRect(4, 4, 120, 120, 22);
    c.Fill(back, Hex(0x050a12, 0.95f));
    Path face;
    face.RoundRect(7, 7, 114, 114, 19);
    c.Fill(face, Radial({64, 40}, 96, Shade(Hex(tint), 0.55f), Hex(0x0b1524)));
    Path hi;
    hi.RoundRect(10, 9, 108, 4, 2);
    c.Fill(hi, Hex(0xffffff, 0.12f));
}

// The tier counts from zero, so tier + 1 stars are drawn, centred as a row on x = 64. For tier 2
// the total is 3 * 11 + 2 * 5 = 43, which puts the star centres at 48, 64 and 80.
void TierPips(Canvas& c, int tier, uint32_t color) {
    const float w = 11, gap = 5;
    float total = static_cast<float>(tier + 1) * w + static_cast<float>(tier) * gap;
    for (int i = 0; i <= tier; ++i) {
        Path pip;
        pip.Star(64 - total * 0.5f + w * 0.5f + static_cast<float>(i) * (w + gap), 111, 5, 6.5f, 2.8f);
        c.Fill(pip, Hex(color));
    }
}

// Indexed by a tier from 0 to 4 with no range check; AmmoIcon and HudIcon ensure that with n % 5.
// The colours mark bullet tips, bomb stripes and the pips, while missile stripes have a table of
// their own.
const uint32_t kTierColors[5] = {0xc9a86a, 0xc8d2dc, 0xe0533c, 0x4fa3ff, 0xffd24a};

// The count of rounds grows from one to three and then stays, so tiers 2, 3 and 4 differ by tip
// colour alone. Three rounds are 3 * 20 + 2 * 8 = 76 wide and start at x = 26, 54 and 82.
void DrawGun(Canvas& c, int tier, bool hud) {
    const uint32_t tip = kTierColors[tier];
    const int count = tier < 2 ? 1 + tier : 3;
    const float w = 20, h = 70;
    float total = static_cast<float>(count) * w + static_cast<float>(count - 1) * 8;
    for (int i = 0; i < count; ++i) {
        float x = 64 - total * 0.5f + static_cast<float>(i) * (w + 8);
        // The second round stands 8 pixels higher than its neighbours, at 14 instead of 22. With a
        // single round, index 0 applies and it sits at 22.
        float y = 18 + (i == 1 ? -4.0f : 4.0f);
        Path caseP = Cartridge(x, y, w, h);
        Path tipP = BulletTip(x + 1, y, w - 2, h);
        if (hud) {
            // HUD versions have no plate behind them, so a strong shadow with no offset serves as
            // a dark outline and keeps the white shape visible on a bright scene.
            c.Shadow(caseP, Hex(0x000000, 0.8f), 2, 0, 0);
            c.Fill(caseP, Hex(0xf2f6fa));
            c.Fill(tipP, Hex(tip));
            continue;
        }
        c.Shadow(caseP, Hex(0x000000, 0.5f), 2, 2, 3);
        // The gradient runs across the case from its own left edge to its right, light to dark, so
        // each round looks like a cylinder wherever it stands in the row.
        c.Fill(caseP, Linear({x, 0}, Hex(0xf3d27a), {x + w, 0}, Hex(0x8a6420)));
        c.Fill(tipP, Linear({x, 0}, Shade(Hex(tip), 1.3f), {x + w, 0}, Shade(Hex(tip), 0.6f)));
        Path band;
        band.Rect(x, y + h * 0.78f, w, 4);
        c.Fill(band, Hex(0x000000, 0.25f));
    }
}

// The parts are laid out lengthwise around the origin with the nose towards +x, then turned and
// moved together by one map. Changing the angle or place in that map keeps them aligned.
void DrawBomb(Canvas& c, int tier, bool hud) {
    const uint32_t body[5] = {0x6f7d4a, 0x7d8590, 0x8a2e2e, 0x2a2f38, 0xb8902a};
    Xf at = Xf::Move(64, 60) * Xf::Turn(-35);
    Path shell;
    shell.Ellipse(0, 0, 40, 17);
    Path fins;
    fins.Poly({{-30, -4}, {-52, -22}, {-56, -22}, {-46, 0}, {-56, 22}, {-52, 22}, {-30, 4}});
    Path stripe;
    stripe.Rect(10, -17, 6, 34);
    Path s = shell.Transformed(at), f = fins.Transformed(at);
    if (hud) {
        // Add changes the path it is called on, so the shadow uses a temporary copy. The shell
        // must stay separate from the fins because it is filled with its own paint later.
        c.Shadow(Path(s).Add(f), Hex(0x000000, 0.8f), 2, 0, 0);
        c.Fill(f, Hex(0xd8e0e8));
        c.Fill(s, Hex(0xf2f6fa));
        c.Fill(stripe.Transformed(at), Hex(kTierColors[tier]));
        return;
    }
    c.Shadow(Path(s).Add(f), Hex(0x000000, 0.5f), 3, 3, 4);
    // Fins go down first: their roots reach x = -30, inside the shell that starts at -40, and the
    // shell then covers the join.
    c.Fill(f, Shade(Hex(body[tier]), 0.75f));
    c.Fill(s, Radial({52, 46}, 52, Shade(Hex(body[tier]), 1.35f), Shade(Hex(body[tier]), 0.55f)));
    c.Fill(stripe.Transformed(at), Hex(kTierColors[tier]));
}

// Built like the bomb, along +x around the origin and then turned. The body ends at x = 30,
// exactly where the nose begins, so the two lengths have to change together.
void DrawMissile(Canvas& c, int tier, bool hud) {
    const uint32_t stripe[5] = {0xd94a3a, 0x3a7bd9, 0x3fbf5f, 0xf0a020, 0x9a4ad9};
    Xf at = Xf::Move(62, 64) * Xf::Turn(-45);
    Path body;
    body.RoundRect(-40, -8, 70, 16, 6);
    Path nose;
    nose.Poly({{30, -8}, {50, 0}, {30, 8}});
    Path fins;
    fins.Poly({{-40, -8}, {-28, -8}, {-36, -24}, {-44, -24}});
    fins.Poly({{-40, 8}, {-28, 8}, {-36, 24}, {-44, 24}});
    fins.Poly({{8, -8}, {16, -8}, {10, -15}, {6, -15}});
    fins.Poly({{8, 8}, {16, 8}, {10, 15}, {6, 15}});
    Path band;
    band.Rect(18, -8, 7, 16);
    Path flame;
    flame.Ellipse(-50, 0, 12, 6);
    if (hud) {
        Path all = body.Transformed(at);
        all.Add(nose.Transformed(at)).Add(fins.Transformed(at));
        c.Shadow(all, Hex(0x000000, 0.8f), 2, 0, 0);
        c.Fill(fins.Transformed(at), Hex(0xc8d2dc));
        c.Fill(body.Transformed(at), Hex(0xf2f6fa));
        c.Fill(nose.Transformed(at), Hex(0xf2f6fa));
        c.Fill(band.Transformed(at), Hex(stripe[tier]));
        return;
    }
    // The flame is painted before the shadow and body so that they cover its front end. Its tail
    // at x = -62 is 16 from the glow centre at -46, the same as the gradient radius, so it has
    // faded out by there. HUD icons return before this step.
    c.Fill(flame.Transformed(at), Radial(at({-46, 0}), 16, Hex(0xfff0a0, 0.95f), Hex(0xff6010, 0.0f)));
    Path shadow = body.Transformed(at);
    shadow.Add(fins.Transformed(at));
    c.Shadow(shadow, Hex(0x000000, 0.5f), 3, 3, 4);
    c.Fill(fins.Transformed(at), Hex(stripe[tier]));
    // Paints are evaluated in canvas pixels and don't follow a path's transform. The gradient ends
    // are therefore passed through the same map as the body, which keeps the shading running
    // across the fuselage.
    c.Fill(body.Transformed(at), Linear(at({0, -8}), Hex(0xffffff), at({0, 8}), Hex(0x9aa6b2)));
    c.Fill(nose.Transformed(at), Linear(at({30, -8}), Hex(0xe8eef4), at({30, 8}), Hex(0x6a7684)));
    c.Fill(band.Transformed(at), Hex(stripe[tier]));
}

// Ten pictures chosen by kind % 10, so higher numbers repeat them: 10 shows the same as 0. A
// remainder of 9 is handled by the default branch.
void DrawEquipment(Canvas& c, int kind, bool hud) {
    const Rgba white = Hex(0xf2f6fa);
    // Gives a shape its shadow and paint in one step. In HUD mode the paint passed in is dropped
    // for plain white and the shadow becomes a centred outline. Small accents call c.Fill directly
    // instead, so they keep their colour in the HUD.
    auto fill = [&](const Path& p, Paint paint) {
        c.Shadow(p, Hex(0x000000, hud ? 0.8f : 0.5f), 2.5f, hud ? 0 : 2.0f, hud ? 0 : 3.0f);
        c.Fill(p, hud ? Solid(white) : paint);
    };
    switch (kind % 10) {
    case 0: { // support fighter
        Path p = Jet().Transformed(Xf::Move(64, 60) * Xf::Scale(0.95f, 0.95f));
        fill(p, Linear({0, 14}, Hex(0x9fe0ff), {0, 106}, Hex(0x2a7fc0)));
        Path plus;
        // The two bars share the centre 100, 86 and overlap there, which is fine with the default
        // non-zero rule; an even-odd fill would punch out the middle square.
        plus.Rect(88, 82, 24, 8).Rect(96, 74, 8, 24);
        c.Fill(plus, Hex(0x5ce07a));
        break;
    }
    case 1: { // repair wrench
        Xf at = Xf::Move(64, 64) * Xf::Turn(45);
        Path handle;
        handle.RoundRect(-8, -10, 16, 58, 7);
        Path head;
        head.Circle(0, -24, 20);
        Path jaw;
        jaw.Rect(-7, -50, 14, 26);
        Path w = handle.Transformed(at);
        w.Add(head.Transformed(at));
        c.Shadow(w, Hex(0x000000, 0.6f), 2.5f, 2, 3);
        c.Fill(w, hud ? Solid(white) : Linear({30, 30}, Hex(0xe8eef4), {98, 98}, Hex(0x7a8694)));
        // The jaw is not a real hole. It is dark paint over the head, close to the plate's tone,
        // so it stays opaque in the HUD version too.
        c.Fill(jaw.Transformed(at), hud ? Hex(0x1a2230) : Hex(0x1a2538));
        break;
    }
    case 2: { // speed
        for (int i = 0; i < 2; ++i) {
            // Each chevron band is 22 wide and the step is 30, which leaves an even gap of 8
            // between the two.
            float x = 30 + static_cast<float>(i) * 30;
            Path ch;
            ch.Poly({{x, 30}, {x + 22, 30}, {x + 50, 64}, {x + 22, 98}, {x, 98}, {x + 28, 64}});
            fill(ch, Linear({0, 30}, Hex(0xfff27a), {0, 98}, Hex(0xf09a20)));
        }
        break;
    }
    case 3: { // health
        Path cross;
        cross.RoundRect(50, 24, 28, 80, 6).RoundRect(24, 50, 80, 28, 6);
        fill(cross, Linear({0, 24}, Hex(0xff7a7a), {0, 104}, Hex(0xc01f2f)));
        break;
    }
    case 4: { // fire power
        Path burst;
        burst.Star(64, 66, 10, 46, 24);
        fill(burst, Radial({64, 66}, 46, Hex(0xfff3a0), Hex(0xe0401a)));
        Path core;
        core.Circle(64, 66, 14);
        // The HUD burst is plain white, so its core turns orange; the pale core of the coloured
        // version would vanish on it.
        c.Fill(core, hud ? Hex(0xf0a020) : Hex(0xffffff, 0.8f));
        break;
    }
    case 5: { // reload
        Path arc1, arc2;
        // Angles run clockwise on screen, so this arc passes over the top and the other one under
        // the bottom. The second arrowhead is the first turned half way round the centre: 88, 30
        // becomes 128 - 88, 128 - 30, or 40, 98. Move one and the other needs the same treatment.
        arc1.Arc(64, 64, 34, 14, -160, -20);
        arc1.Poly({{88, 30}, {110, 44}, {90, 58}});
        arc2.Arc(64, 64, 34, 14, 20, 160);
        arc2.Poly({{40, 98}, {18, 84}, {38, 70}});
        Path both = arc1;
        both.Add(arc2);
        fill(both, Linear({0, 20}, Hex(0x9af0b0), {0, 108}, Hex(0x2aa050)));
        break;
    }
    case 6: { // score
        Path star;
        star.Star(64, 66, 5, 48, 20);
        fill(star, Radial({56, 50}, 60, Hex(0xfff6b0), Hex(0xe0a010)));
        break;
    }
    case 7: { // money: a stack of silver coins
        // The stack is painted from the bottom up, at y = 88, 70 and 52, so each new coin covers
        // part of the one beneath. Each is a darker side wall 10 pixels deep with the bright top
        // ellipse laid over it.
        for (int i = 0; i < 3; ++i) {
            float y = 88 - static_cast<float>(i) * 18;
            Path coin;
            coin.Ellipse(64, y, 38, 14);
            Path side;
            side.Rect(26, y, 76, 10);
            side.Ellipse(64, y + 10, 38, 14);
            c.Shadow(side, Hex(0x000000, 0.5f), 2, 1, 2);
            c.Fill(side, hud ? Solid(Hex(0xb0bac4)) : Solid(Hex(0x7d8894)));
            c.Fill(coin, hud ? Solid(white) : Linear({26, 0}, Hex(0xf4f8fc), {102, 0}, Hex(0xa0acb8)));
        }
        break;
    }
    case 8: { // shield
        Path s;
        s.Poly({{64, 18}, {104, 32}, {100, 72}, {64, 110}, {28, 72}, {24, 32}});
        fill(s, Linear({0, 18}, Hex(0x7ad0ff), {0, 110}, Hex(0x1a5aa0)));
        break;
    }
    default: { // radar dish
        Path dish;
        // The band from 100 to 260 degrees is the left side of a circle, so the dish opens to the
        // right, towards the mast's foot and the blip.
        dish.Arc(60, 60, 34, 12, 100, 260);
        Path mast;
        mast.Line({60, 60}, {84, 100}, 10);
        Path d = dish;
        d.Add(mast);
        fill(d, Linear({0, 20}, Hex(0xe0e8f0), {0, 104}, Hex(0x7a8694)));
        Path blip;
        blip.Circle(86, 36, 8);
        c.Fill(blip, Hex(0x5ce07a));
        break;
    }
    }
}

// Indices come in blocks: 0 to 4 guns, 5 to 9 bombs, 10 to 14 missiles, and from 15 on equipment,
// with n % 5 as the tier of a weapon. For n = 12 that gives a tier 2 missile on the blue plate
// with three pips. Equipment has no tiers, so it gets no pips.
void AmmoIcon(int n) {
    Canvas c(128, 128);
    if (n < 15) {
        const int tier = n % 5;
        SlotBack(c, n < 5 ? 0x6a5020 : n < 10 ? 0x405a30 : 0x203a70);
        if (n < 5) DrawGun(c, tier, false);
        else if (n < 10) DrawBomb(c, tier, false);
        else DrawMissile(c, tier, false);
        TierPips(c, tier, kTierColors[tier]);
    } else {
        SlotBack(c, 0x302060);
        DrawEquipment(c, n - 15, false);
    }
    Put("Ammo " + std::to_string(n), c);
}

// Uses the same index blocks as AmmoIcon, so "Missile 7" and "Ammo 7" show the same item, here
// without plate or pips. The name prefix covers guns, bombs and equipment as well, and the blocks
// must change in both functions together.
void HudIcon(int n) {
    Canvas c(128, 128);
    if (n < 5) DrawGun(c, n % 5, true);
    else if (n < 10) DrawBomb(c, n % 5, true);
    else if (n < 15) DrawMissile(c, n % 5, true);
    else DrawEquipment(c, n - 15, true);
    Put("Missile " + std::to_string(n), c);
}

// Passes n on unshifted, while AmmoIcon subtracts 15, so "Equipt 0" and "Ammo 15" are the same
// picture.
void EquipIcon(int n) {
    Canvas c(128, 128);
    SlotBack(c, 0x302060);
    DrawEquipment(c, n, false);
    Put("Equipt " + std::to_string(n), c);
}

// Colour repeats every ten ranks and the chevron count every three, with a star added from rank 3
// on. Rank 7, for example, is green with 1 + 7 % 3 = 2 chevrons and a star.
void LeagueIcon(int n) {
    const uint32_t tiers[10] = {0xb06a3a, 0xb8c2cc, 0xf0c040, 0x6ad0e0, 0x9ad0ff,
                                0xe05a5a, 0x9a6af0, 0x40d080, 0xffe080, 0xffffff};
    Canvas c(128, 128);
    Path shield;
    shield.Poly({{64, 6}, {112, 22}, {108, 74}, {64, 122}, {20, 74}, {16, 22}});
    c.Shadow(shield, Hex(0x000000, 0.55f), 3, 0, 4);
    c.Fill(shield, Hex(0x0a1018));
    Path face;
    face.Poly({{64, 12}, {106, 26}, {102, 72}, {64, 114}, {26, 72}, {22, 26}});
    const Rgba base = Hex(tiers[n % 10]);
    c.Fill(face, Linear({0, 12}, Shade(base, 1.3f), {0, 114}, Shade(base, 0.45f)));
    Path inner;
    inner.Poly({{64, 22}, {96, 33}, {93, 69}, {64, 102}, {35, 69}, {32, 33}});
    c.Fill(inner, Linear({0, 22}, Hex(0x16243a), {0, 102}, Hex(0x0a1220)));
    const int chevrons = 1 + n % 3;
    for (int i = 0; i < chevrons; ++i) {
        // Chevrons stack upwards from y = 70 in steps of 15. A third one, at y = 40, reaches the
        // star's place, and the star is drawn last so that it stays on top.
        float y = 70 - static_cast<float>(i) * 15;
        Path ch;
        ch.Poly({{40, y}, {64, y - 12}, {88, y}, {88, y + 8}, {64, y - 4}, {40, y + 8}});
        c.Fill(ch, Linear({0, y - 12}, Shade(base, 1.4f), {0, y + 8}, base));
    }
    if (n >= 3) {
        Path star;
        star.Star(64, 38, 5, 11, 4.6f);
        c.Fill(star, Hex(0xffe070));
    }
    Put("Rank " + std::to_string(n), c);
}

// Features depend on different remainders of n, so portraits vary without a table of whole faces.
// For n = 9 the background is entry 1, the helmet entry 5, the suit is the odd one, the helmet has
// its stripe and the visor is amber.
void AvatarIcon(int n) {
    const uint32_t backs[8] = {0x2a5a8a, 0x7a3a3a, 0x3a6a4a, 0x6a4a8a, 0x8a6a2a, 0x2a6a7a, 0x5a5a6a, 0x8a3a6a};
    const uint32_t helmets[8] = {0xe8eef4, 0x4a5a3a, 0xd0a030, 0x2a2f38, 0xc84030, 0x3070c0, 0xf0f0e0, 0x508040};
    Canvas c(128, 128);
    Path disc;
    disc.Circle(64, 64, 62);
    c.Fill(disc, Hex(0x0a1018));
    Path bg;
    bg.Circle(64, 64, 58);
    c.Fill(bg, Radial({64, 40}, 80, Shade(Hex(backs[n % 8]), 1.25f), Shade(Hex(backs[n % 8]), 0.5f)));
    // Shoulders and flight suit.
    Path body;
    body.Ellipse(64, 124, 46, 34);
    c.Fill(body, Linear({0, 90}, Hex(n % 2 ? 0x4a5a3a : 0x3a4a5a), {0, 124}, Hex(0x1a2028)));
    Path collar;
    collar.Poly({{52, 92}, {64, 104}, {76, 92}, {72, 88}, {56, 88}});
    c.Fill(collar, Hex(0x20262e));
    // Helmet, visor, oxygen mask.
    const Rgba hc = Hex(helmets[(n / 2 + n) % 8]);
    Path helmet;
    helmet.Ellipse(64, 56, 32, 36);
    c.Shadow(helmet, Hex(0x000000, 0.5f), 3, 0, 3);
    c.Fill(helmet, Radial({54, 38}, 52, Shade(hc, 1.3f), Shade(hc, 0.55f)));
    if (n % 3 == 0) {
        Path stripe;
        stripe.Rect(60, 20, 8, 26);
        c.Fill(stripe, Hex(0xd03030));
    }
    Path visor;
    visor.RoundRect(38, 48, 52, 22, 10);
    c.Fill(visor, Linear({0, 48}, Hex(n % 4 == 1 ? 0xe0a040 : 0x3a6a9a), {0, 70}, Hex(0x0a1422)));
    Path glare;
    glare.RoundRect(44, 51, 22, 5, 2.5f);
    c.Fill(glare, Hex(0xffffff, 0.55f));
    Path mask;
    mask.RoundRect(54, 70, 20, 18, 6);
    c.Fill(mask, Hex(0x30363e));
    Path hose;
    hose.Line({64, 86}, {76, 100}, 5);
    c.Fill(hose, Hex(0x202428));
    Put("Pilot " + std::to_string(n), c);
}

// The face uses the rim's two colours in the opposite order, so it looks pressed in. The flag
// picks the star emblem or the upright bar with a crosspiece, and also the fill rule for it.
void Coin(const std::string& name, uint32_t light, uint32_t dark, bool star) {
    Canvas c(96, 96);
    Path rim;
    rim.Circle(48, 48, 42);
    c.Shadow(rim, Hex(0x000000, 0.5f), 3, 0, 3);
    c.Fill(rim, Linear({10, 10}, Hex(light), {86, 86}, Hex(dark)));
    Path face;
    face.Circle(48, 48, 34);
    c.Fill(face, Linear({14, 14}, Hex(dark), {82, 82}, Hex(light)));
    Path emboss;
    if (star) emboss.Star(48, 50, 5, 22, 9.5f);
    else emboss.RoundRect(38, 26, 20, 44, 9).Rect(32, 44, 32, 8);
    c.Shadow(emboss, Hex(0x000000, 0.35f), 1, 1, 2);
    // The star is filled non-zero. The other emblem is filled even-odd, so where its two parts
    // cross, x = 38 to 58 and y = 44 to 52, the face shows through.
    c.Fill(emboss, Linear({0, 26}, Shade(Hex(light), 1.3f), {0, 72}, Hex(light)), !star);
    Path shine;
    shine.Ellipse(34, 28, 10, 5);
    c.Fill(shine, Hex(0xffffff, 0.5f));
    Put(name, c);
}

// Ally and enemy calls pass the same kind with different colours, so silhouette tells the type and
// colour tells the side. Kinds repeat after eight.
void RadarUnit(const std::string& name, int kind, uint32_t color) {
    Canvas c(48, 48);
    const Rgba col = Hex(color), edge = Hex(0x000000, 0.85f);
    Path p;
    switch (kind % 8) {
    case 0: // tank
        p.RoundRect(10, 16, 28, 18, 4).Rect(22, 6, 4, 14);
        break;
    case 1: // anti-air gun
        p.Circle(24, 28, 10).Line({20, 26}, {12, 8}, 4).Line({28, 26}, {36, 8}, 4);
        break;
    case 2: // launcher truck
        p.RoundRect(8, 20, 32, 14, 3).Rect(14, 10, 20, 8);
        break;
    case 3: // small ship
        p.Poly({{24, 4}, {33, 16}, {32, 42}, {16, 42}, {15, 16}});
        break;
    case 4: // big ship
        p.Poly({{24, 2}, {36, 14}, {35, 46}, {13, 46}, {12, 14}});
        break;
    case 5: // bunker
        // From 180 to 360 degrees the arc goes over the top, giving a dome that rests on the slab.
        p.Arc(24, 34, 12, 10, 180, 360).Rect(8, 32, 32, 8);
        break;
    case 6: // radar station
        p.Arc(24, 24, 12, 6, 200, 340).Line({24, 24}, {24, 42}, 5);
        break;
    default: // supply depot
        p.Poly({{24, 6}, {42, 24}, {24, 42}, {6, 24}});
        break;
    }
    // With no offset the shadow acts as a dark outline, which keeps these small flat shapes
    // distinct from whatever they are drawn over.
    c.Shadow(p, edge, 1.5f, 0, 0);
    c.Fill(p, col);
    Put(name, c);
}

void RadarJet(const std::string& name, uint32_t color) {
    Canvas c(56, 56);
    Path p = Jet().Transformed(Xf::Move(28, 28) * Xf::Scale(0.5f, 0.5f));
    c.Shadow(p, Hex(0x000000, 0.9f), 1.5f, 0, 0);
    c.Fill(p, Hex(color));
    Put(name, c);
}

void MissionDot(const std::string& name, uint32_t color) {
    Canvas c(64, 64);
    Path glow;
    glow.Circle(32, 32, 30);
    c.Fill(glow, Radial({32, 32}, 30, Hex(color, 0.7f), Hex(color, 0.0f)));
    Path dot;
    dot.Circle(32, 32, 13);
    // The dark disc of radius 13 shows as a 2.5-pixel ring round the 10.5 core, separating it from
    // a glow of the same colour.
    c.Fill(dot, Hex(0x10161e));
    Path core;
    core.Circle(32, 32, 10.5f);
    c.Fill(core, Radial({28, 28}, 14, Shade(Hex(color), 1.5f), Hex(color)));
    Put(name, c);
}

// The shape points right, and turn is in degrees clockwise on screen, so 90 points it down. It is
// moved to the origin, turned and moved back, as a turn acts about 0, 0. The shadow is added after
// turning, so it falls downwards for each direction.
void Arrow(const std::string& name, float turn) {
    Canvas c(64, 64);
    Path p;
    p.Poly({{22, 10}, {46, 32}, {22, 54}, {16, 48}, {34, 32}, {16, 16}});
    Path t = p.Transformed(Xf::Move(32, 32) * Xf::Turn(turn) * Xf::Move(-32, -32));
    c.Shadow(t, Hex(0x000000, 0.7f), 2, 0, 1);
    c.Fill(t, Hex(0xf2f6fa));
    Put(name, c);
}

// Draws on a square canvas and registers it with Put's default scale and no border. The
// coordinates inside the callback are absolute pixels and don't scale, so they must suit the size
// given after it, or 96 when none is given.
void SimpleIcon(const std::string& name, const std::function<void(Canvas&)>& draw, int size = 96) {
    Canvas c(size, size);
    draw(c);
    Put(name, c);
}

} // namespace

// Holds the same set of names as BuildGameSprites but not in the same order; "white", for one,
// comes much later here. Match the two by name, not by position.
std::vector<std::string> GameSpriteNames() {
    std::vector<std::string> n;
    for (int i = 0; i < kAmmoIcons; ++i) n.push_back("Ammo " + std::to_string(i));
    for (int i = 0; i < kAmmoIcons; ++i) n.push_back("Missile " + std::to_string(i));
    for (int i = 0; i < kEquipIcons; ++i) n.push_back("Equipt " + std::to_string(i));
    for (int i = 0; i < kLeagueIcons; ++i) n.push_back("Rank " + std::to_string(i));
    for (int i = 0; i < kAvatarIcons; ++i) n.push_back("Pilot " + std::to_string(i));
    for (int i = 0; i < kRadarIcons; ++i) {
        n.push_back("icon radar ally " + std::to_string(i));
        n.push_back("icon radar enemy " + std::to_string(i));
    }
    for (const char* s :
         {"icon gold", "icon silver", "none", "icon Bot Support", "icon Bot Enemy", "icon radar player",
          "icon Mission Dot Yellow", "icon Mission Dot Red", "radar back", "radar sweep", "reticle", "hit marker",
          "lock ring", "icon locked", "icon roll", "target arrow", "marker frame", "glass crack", "icon energy", "icon trophy",
          "icon lock", "icon unlock", "icon star", "icon gift", "icon wheel", "icon plus", "icon close", "icon pause", "icon settings",
          "icon check", "icon vs", "arrow left", "arrow right", "arrow up", "arrow down", "button blue",
          "button green", "button red", "button orange", "button gray", "panel", "panel light", "popup", "frame",
          "frame gold", "hollow", "bar back", "bar fill", "bar fill blue", "bar fill red", "bar fill gold",
          "gauge", "slider thumb", "scroll back", "scroll thumb", "input back", "glow", "glow gold", "white", "toggle on",
          "toggle off", "tab", "tab active"})
        n.emplace_back(s);
    return n;
}

int BuildGameSprites() {
    // The result is how much the registry's count grew during this call, which leaves out sprites
    // registered earlier.
    const size_t before = engine::ui::Sprites::Count();
    for (int i = 0; i < kAmmoIcons; ++i) AmmoIcon(i);
    for (int i = 0; i < kAmmoIcons; ++i) HudIcon(i);
    for (int i = 0; i < kEquipIcons; ++i) EquipIcon(i);
    for (int i = 0; i < kLeagueIcons; ++i) LeagueIcon(i);
    for (int i = 0; i < kAvatarIcons; ++i) AvatarIcon(i);
    for (int i = 0; i < kRadarIcons; ++i) {
        RadarUnit("icon radar ally " + std::to_string(i), i, 0x40e0ff);
        RadarUnit("icon radar enemy " + std::to_string(i), i, 0xff4a3a);
    }
    Coin("icon gold", 0xffe27a, 0xb07810, true);
    Coin("icon silver", 0xf4f8fc, 0x7d8894, false);
    Solid("none", Rgba{0, 0, 0, 0}, 4);
    Solid("white", Hex(0xffffff), 8);
    RadarJet("icon Bot Support", 0x50e070);
    RadarJet("icon Bot Enemy", 0xff4a3a);
    SimpleIcon("icon radar player", [](Canvas& c) {
        Path p;
        p.Poly({{24, 4}, {42, 42}, {24, 34}, {6, 42}});
        c.Shadow(p, Hex(0x000000, 0.9f), 1.5f, 0, 0);
        c.Fill(p, Hex(0xffe040));
    }, 48);
    MissionDot("icon Mission Dot Yellow", 0xffd040);
    MissionDot("icon Mission Dot Red", 0xff4030);

    SimpleIcon("radar back", [](Canvas& c) {
        Path disc;
        disc.Circle(128, 128, 124);
        c.Fill(disc, Hex(0x08141c, 0.85f));
        Path in;
        in.Circle(128, 128, 120);
        c.Fill(in, Radial({128, 128}, 120, Hex(0x0c3a30, 0.8f), Hex(0x061a16, 0.8f)));
        // Each ring is a band 2.4 pixels wide around its radius, and the widest ends at 119.2,
        // just inside the inner disc of 120.
        for (float r : {40.0f, 80.0f, 118.0f}) {
            Path ring;
            ring.Ring(128, 128, r + 1.2f, r - 1.2f);
            c.Fill(ring, Hex(0x40ff9a, 0.35f), true);
        }
        Path cross;
        // Both lines go into one path so that their crossing is covered once. Filled separately,
        // the translucent colour would build up to a brighter dot in the middle.
        cross.Rect(127, 10, 2, 236).Rect(10, 127, 236, 2);
        c.Fill(cross, Hex(0x40ff9a, 0.25f));
    }, 256);
    SimpleIcon("radar sweep", [](Canvas& c) {
        // Thirty slices of 2 degrees form a 60-degree trail. The first ends straight up with alpha
        // 0.4, and each later one lies further anticlockwise and fainter, down to about 0.013.
        for (int i = 0; i < 30; ++i) {
            Path wedge;
            // The arc's radius is the middle of its band, so radius 62 with width 124 covers 0 to
            // 124 and becomes a pie slice. The reward wheel uses the same trick.
            wedge.Arc(128, 128, 62, 124, -90 - static_cast<float>(i + 1) * 2.0f, -90 - static_cast<float>(i) * 2.0f);
            c.Fill(wedge, Hex(0x40ff9a, 0.4f * (1.0f - static_cast<float>(i) / 30.0f)));
        }
    }, 256);
    SimpleIcon("reticle", [](Canvas& c) {
        Path p;
        // Ring adds its inner contour reversed, which keeps the middle open under the non-zero
        // rule, while the centre dot placed in that opening still fills.
        p.Ring(48, 48, 30, 27);
        p.Rect(46.5f, 6, 3, 16).Rect(46.5f, 74, 3, 16).Rect(6, 46.5f, 16, 3).Rect(74, 46.5f, 16, 3);
        p.Circle(48, 48, 2.5f);
        c.Shadow(p, Hex(0x000000, 0.8f), 1.5f, 0, 0);
        c.Fill(p, Hex(0x7aff9a));
    });
    SimpleIcon("hit marker", [](Canvas& c) {
        Path p;
        for (float a : {45.0f, 135.0f, 225.0f, 315.0f}) {
            float r = a * 3.14159f / 180.0f;
            // Each stroke runs along a diagonal from 14 to 36 pixels out, so the exact point of
            // aim stays clear. The first goes from about 57.9, 57.9 to 73.5, 73.5.
            p.Line({48 + std::cos(r) * 14, 48 + std::sin(r) * 14}, {48 + std::cos(r) * 36, 48 + std::sin(r) * 36}, 6);
        }
        c.Shadow(p, Hex(0x000000, 0.8f), 1.5f, 0, 0);
        c.Fill(p, Hex(0xffffff));
    });
    SimpleIcon("lock ring", [](Canvas& c) {
        Path p;
        // Each arc covers 66 degrees, from 12 to 78 in its quarter, leaving gaps of 24 degrees on
        // the axes. The two triangles fit into the gaps at top and bottom.
        for (int i = 0; i < 4; ++i) p.Arc(64, 64, 52, 7, static_cast<float>(i) * 90 + 12, static_cast<float>(i) * 90 + 78);
        p.Poly({{64, 2}, {72, 14}, {56, 14}}).Poly({{64, 126}, {56, 114}, {72, 114}});
        c.Shadow(p, Hex(0x000000, 0.7f), 1.5f, 0, 0);
        c.Fill(p, Hex(0xff4a3a));
    }, 128);
    SimpleIcon("icon locked", [](Canvas& c) {
        Path p;
        // Even-odd matters for the look here: where a bar crosses the ring the overlap is left
        // open. The top bar is filled from y = 0 to about 8, broken across the band, and filled
        // again from about 15 to 24.
        p.Ring(48, 48, 40, 33).Rect(44, 0, 8, 24).Rect(44, 72, 8, 24).Rect(0, 44, 24, 8).Rect(72, 44, 24, 8);
        c.Fill(p, Hex(0xff3030), true);
    });
    SimpleIcon("icon roll", [](Canvas& c) {
        // The evasive roll: a three-quarter turn with its arrow head.
        Path p;
        p.Arc(48, 48, 34, 9, 30, 300);
        p.Poly({{72, 10}, {88, 34}, {62, 36}});
        c.Shadow(p, Hex(0x000000, 0.6f), 1.5f, 0, 1);
        c.Fill(p, Hex(0xf4f8fc));
    });
    SimpleIcon("target arrow", [](Canvas& c) {
        Path p;
        p.Poly({{48, 6}, {86, 66}, {48, 50}, {10, 66}});
        c.Shadow(p, Hex(0x000000, 0.7f), 2, 0, 0);
        c.Fill(p, Linear({0, 6}, Hex(0xffe070), {0, 66}, Hex(0xff9020)));
    });
    SimpleIcon("marker frame", [](Canvas& c) {
        Path p;
        const float L = 26, t = 6;
        // Each corner is two bars 26 long and 6 thick that share a square. The far bars start at
        // 92 - L, so changing L keeps the outer margin at 4 pixels.
        p.Rect(4, 4, L, t).Rect(4, 4, t, L).Rect(92 - L, 4, L, t).Rect(86, 4, t, L);
        p.Rect(4, 86, L, t).Rect(4, 92 - L, t, L).Rect(92 - L, 86, L, t).Rect(86, 92 - L, t, L);
        c.Shadow(p, Hex(0x000000, 0.7f), 1.5f, 0, 0);
        c.Fill(p, Hex(0xffffff));
    });
    SimpleIcon("glass crack", [](Canvas& c) {
        Path p;
        const float rays[9] = {0, 38, 85, 130, 170, 215, 250, 290, 330};
        for (float a : rays) {
            // The remainder gives uneven ray lengths without random numbers: 0 degrees gives 70
            // and 38 degrees gives 97.4. Lengths stay below 120, inside the 128 available from the
            // centre.
            float r = a * 3.14159f / 180.0f, len = 70 + std::fmod(a * 7.3f, 50.0f);
            p.Line({128, 128}, {128 + std::cos(r) * len, 128 + std::sin(r) * len}, 3);
        }
        p.Ring(128, 128, 34, 31).Ring(128, 128, 70, 68);
        c.Fill(p, Hex(0xffffff, 0.75f));
    }, 256);
    SimpleIcon("icon energy", [](Canvas& c) {
        Path p;
        p.Poly({{56, 6}, {20, 54}, {44, 54}, {36, 90}, {76, 36}, {52, 36}, {64, 6}});
        c.Shadow(p, Hex(0x000000, 0.6f), 2, 1, 2);
        c.Fill(p, Linear({0, 6}, Hex(0xfff27a), {0, 90}, Hex(0xf08a10)));
    });
    SimpleIcon("icon trophy", [](Canvas& c) {
        Path cup;
        cup.Poly({{24, 14}, {72, 14}, {68, 46}, {56, 58}, {40, 58}, {28, 46}});
        // In the hole of each handle the ring's two contours cancel out, so the cup's own outline
        // still fills the part behind which it lies. The opening shows just outside the cup.
        cup.Ring(24, 30, 14, 8).Ring(72, 30, 14, 8);
        cup.Rect(43, 56, 10, 16).RoundRect(28, 72, 40, 12, 4);
        c.Shadow(cup, Hex(0x000000, 0.6f), 2, 1, 2);
        c.Fill(cup, Linear({24, 0}, Hex(0xffe27a), {72, 0}, Hex(0xb07810)));
    });
    SimpleIcon("icon lock", [](Canvas& c) {
        Path shackle;
        // The arc's band is 8 wide around radius 18, so its ends cover x = 26 to 34 and 62 to 70,
        // and the two legs continue them exactly. The legs run to y = 48, below the body's top at
        // 44, so the body must be filled after them.
        shackle.Arc(48, 40, 18, 8, 180, 360).Rect(26, 38, 8, 10).Rect(62, 38, 8, 10);
        Path body;
        body.RoundRect(20, 44, 56, 42, 8);
        c.Shadow(body, Hex(0x000000, 0.6f), 2, 1, 2);
        c.Fill(shackle, Hex(0xc8d2dc));
        c.Fill(body, Linear({0, 44}, Hex(0xffd45a), {0, 86}, Hex(0xc08a20)));
        Path hole;
        hole.Circle(48, 60, 6).Rect(45, 62, 6, 12);
        c.Fill(hole, Hex(0x3a2a10));
    });
    SimpleIcon("icon unlock", [](Canvas& c) {
        Path shackle;
        // The shackle is shifted right and up from the closed lock and has a leg on the right
        // alone. Its left end stops at y = 32, 12 pixels above the body, which reads as open.
        shackle.Arc(60, 32, 18, 8, 180, 360).Rect(70, 30, 8, 14);
        Path body;
        body.RoundRect(20, 44, 56, 42, 8);
        c.Shadow(body, Hex(0x000000, 0.6f), 2, 1, 2);
        c.Fill(shackle, Hex(0xc8d2dc));
        c.Fill(body, Linear({0, 44}, Hex(0x8af0a0), {0, 86}, Hex(0x2aa050)));
    });
    SimpleIcon("icon star", [](Canvas& c) {
        Path p;
        p.Star(48, 50, 5, 42, 18);
        c.Shadow(p, Hex(0x000000, 0.6f), 2, 1, 2);
        c.Fill(p, Radial({40, 36}, 56, Hex(0xfff6b0), Hex(0xe0a010)));
    });
    // The daily reward: a wrapped present with a ribbon and a bow.
    SimpleIcon("icon gift", [](Canvas& c) {
        Path box;
        box.RoundRect(16, 42, 64, 44, 5);
        Path lid;
        lid.RoundRect(10, 30, 76, 16, 4);
        // Box and lid are joined for the shadow alone, so they cast one shadow together and the
        // lid's does not darken the box. The strip below the lid adds that shade deliberately.
        Path whole;
        whole.Add(box).Add(lid);
        c.Shadow(whole, Hex(0x000000, 0.6f), 2, 1, 2);
        c.Fill(box, Linear({0, 42}, Hex(0xff5a4a), {0, 86}, Hex(0xb01e28)));
        c.Fill(lid, Linear({0, 30}, Hex(0xff7a6a), {0, 46}, Hex(0xd02a30)));
        Path shade;
        shade.Rect(16, 46, 64, 4);
        c.Fill(shade, Hex(0x000000, 0.22f));
        Path bow;
        bow.Ellipse(36, 22, 13, 8).Ellipse(60, 22, 13, 8);
        c.Fill(bow, Linear({0, 14}, Hex(0xfff0a0), {0, 30}, Hex(0xe0a020)));
        Path bowHoles;
        bowHoles.Ellipse(37, 22, 6, 3).Ellipse(59, 22, 6, 3);
        c.Fill(bowHoles, Hex(0xa06a10));
        Path ribbon;
        // The ribbon and its round knot come after the bow so that they cover the inner ends of
        // both loops.
        ribbon.Rect(42, 30, 12, 56).Circle(48, 24, 6);
        c.Fill(ribbon, Linear({42, 0}, Hex(0xffe27a), {54, 0}, Hex(0xd09018)));
        Path shine;
        shine.RoundRect(13, 32, 26, 4, 2);
        c.Fill(shine, Hex(0xffffff, 0.35f));
    });
    // The reward wheel: coloured sections round a gold hub, in a gold rim, with
    // the pointer at the top.
    SimpleIcon("icon wheel", [](Canvas& c) {
        // The centre sits 4 pixels below the middle of the canvas to make room for the pointer.
        // The gold disc reaches 42, so its bottom edge is at 94 of 96, and the 4 pixels beyond the
        // sections remain as the rim.
        const float cx = 48, cy = 52, r = 38;
        Path disc;
        disc.Circle(cx, cy, r + 4);
        c.Shadow(disc, Hex(0x000000, 0.6f), 2, 1, 2);
        c.Fill(disc, Linear({0, cy - r}, Hex(0xffe27a), {0, cy + r}, Hex(0xb07810)));
        const uint32_t colours[] = {0xff5a4a, 0xffd040, 0x4aa8ff, 0x5ad878};
        for (int i = 0; i < 8; ++i) {
            Path wedge;
            // Sections start at the top and go clockwise in steps of 45 degrees. Four colours over
            // eight sections give opposite ones the same colour and neighbours different ones.
            wedge.Arc(cx, cy, r * 0.5f, r, static_cast<float>(i) * 45 - 90, static_cast<float>(i + 1) * 45 - 90);
            c.Fill(wedge, Hex(colours[i % 4]));
        }
        Path spokes;
        for (int i = 0; i < 8; ++i) {
            // The same angles as the section borders, so the spokes cover the seams. They share
            // one path, which keeps the translucent strokes from building up where they meet.
            const float a = (static_cast<float>(i) * 45 - 90) * 3.14159f / 180.0f;
            spokes.Line({cx, cy}, {cx + std::cos(a) * r, cy + std::sin(a) * r}, 2.0f);
        }
        c.Fill(spokes, Hex(0xfff6d0, 0.9f));
        Path hub;
        hub.Circle(cx, cy, 9);
        c.Fill(hub, Radial({cx - 3, cy - 3}, 12, Hex(0xfff6b0), Hex(0xc08a20)));
        Path pointer;
        pointer.Poly({{cx - 9, 4}, {cx + 9, 4}, {cx, 22}});
        c.Shadow(pointer, Hex(0x000000, 0.6f), 1.5f, 0, 1);
        c.Fill(pointer, Linear({0, 4}, Hex(0xf4f8fc), {0, 22}, Hex(0xa8b4c0)));
    });
    SimpleIcon("icon plus", [](Canvas& c) {
        Path bg;
        bg.Circle(48, 48, 40);
        c.Fill(bg, Linear({0, 8}, Hex(0x7ae08a), {0, 88}, Hex(0x2a9a40)));
        Path p;
        p.RoundRect(42, 24, 12, 48, 4).RoundRect(24, 42, 48, 12, 4);
        c.Fill(p, Hex(0xffffff));
    });
    SimpleIcon("icon close", [](Canvas& c) {
        Path bg;
        bg.Circle(48, 48, 40);
        c.Fill(bg, Linear({0, 8}, Hex(0xff7a6a), {0, 88}, Hex(0xb02a20)));
        Path p;
        p.Line({32, 32}, {64, 64}, 10).Line({64, 32}, {32, 64}, 10);
        c.Fill(p, Hex(0xffffff));
    });
    SimpleIcon("icon pause", [](Canvas& c) {
        Path p;
        p.RoundRect(26, 20, 16, 56, 4).RoundRect(54, 20, 16, 56, 4);
        c.Shadow(p, Hex(0x000000, 0.7f), 2, 0, 1);
        c.Fill(p, Hex(0xf2f6fa));
    });
    SimpleIcon("icon settings", [](Canvas& c) {
        Path gear;
        gear.Star(48, 48, 8, 40, 30, -90);
        Path hole;
        hole.Circle(48, 48, 13);
        // A plain circle is not reversed as Ring's inner contour is, so the gear is filled
        // even-odd to open the hole.
        gear.Add(hole);
        c.Shadow(gear, Hex(0x000000, 0.6f), 2, 1, 2);
        c.Fill(gear, Linear({0, 8}, Hex(0xe8eef4), {0, 88}, Hex(0x7a8694)), true);
    });
    SimpleIcon("icon check", [](Canvas& c) {
        Path p;
        // The strokes share the point 40, 68, and their round ends make a smooth corner there.
        p.Line({22, 50}, {40, 68}, 12).Line({40, 68}, {76, 28}, 12);
        c.Shadow(p, Hex(0x000000, 0.6f), 2, 1, 2);
        c.Fill(p, Hex(0x6af08a));
    });
    SimpleIcon("icon vs", [](Canvas& c) {
        Path p;
        p.Poly({{8, 20}, {24, 20}, {34, 56}, {44, 20}, {60, 20}, {42, 76}, {26, 76}});
        p.RoundRect(56, 44, 34, 10, 4).RoundRect(56, 20, 34, 10, 4).RoundRect(56, 66, 34, 10, 4);
        // The left upright joins the upper two bars and the right one the lower two, which turns
        // three bars into an S.
        p.Rect(56, 20, 10, 30).Rect(80, 48, 10, 26);
        c.Shadow(p, Hex(0x000000, 0.7f), 2, 2, 3);
        c.Fill(p, Linear({0, 20}, Hex(0xffe070), {0, 76}, Hex(0xe05020)));
    });
    Arrow("arrow right", 0);
    Arrow("arrow down", 90);
    Arrow("arrow left", 180);
    Arrow("arrow up", 270);

    Button("button blue", 0x4aa8ff, 0x1a5aa8);
    Button("button green", 0x5ad878, 0x1f8a3a);
    Button("button red", 0xff6a5a, 0xb02a20);
    Button("button orange", 0xffb84a, 0xc0661a);
    Button("button gray", 0x8a96a4, 0x4a5462);
    Panel("panel", 0x1a2a40, 0x0c1626, 0x3a5a80, 0.92f);
    Panel("panel light", 0x2a4060, 0x1a2a40, 0x6a8ab0, 0.95f);
    Panel("popup", 0x203452, 0x0e1a2c, 0xe0b040, 0.97f);
    Panel("tab", 0x1a2a40, 0x142238, 0x2a4060, 0.9f);
    Panel("tab active", 0x3a6a9a, 0x1a3a60, 0x8ac0ff, 0.95f);
    Frame("frame", 0x8ab4e0, 3);
    Frame("frame gold", 0xffc840, 5);
    Frame("hollow", 0x7affb0, 6);
    BarBack("bar back");
    Bar("bar fill", 0x7af08a, 0x1f9a40);
    Bar("bar fill blue", 0x7ac8ff, 0x1a6ac0);
    Bar("bar fill red", 0xff8a7a, 0xc02a20);
    Bar("bar fill gold", 0xffe27a, 0xd08a10);
    Knob("slider thumb");
    // The same picture as "bar back" under a second name, so a change to BarBack alters both.
    BarBack("scroll back");
    Bar("scroll thumb", 0xb0c8e0, 0x6a88a8);
    // The top colour is darker than the bottom one, unlike the other panels, so the field looks
    // recessed.
    Panel("input back", 0x060c16, 0x0e1a2a, 0x4a6a90, 0.95f);
    Glow("glow", 0xffffff);
    SimpleIcon("gauge", [](Canvas& c) {
        Path ring;
        ring.Ring(48, 48, 44, 32);
        c.Fill(ring, Linear({0, 4}, Hex(0x8ad8ff), {0, 92}, Hex(0x2a7ac0)), true);
    });
    Glow("glow gold", 0xffc840);
    SimpleIcon("toggle on", [](Canvas& c) {
        Path back;
        // The radius is half the height, which makes a pill. "toggle off" repeats this outline
        // with the knob at 28 instead of 68, equally far from the middle at 48, so swapping the
        // sprites moves just the knob and changes the colours. Keep the two geometries the same.
        back.RoundRect(4, 24, 88, 48, 24);
        c.Fill(back, Linear({0, 24}, Hex(0x5ad878), {0, 72}, Hex(0x1f8a3a)));
        Path knob;
        knob.Circle(68, 48, 20);
        c.Shadow(knob, Hex(0x000000, 0.5f), 2, 0, 2);
        c.Fill(knob, Hex(0xf4f8fc));
    });
    SimpleIcon("toggle off", [](Canvas& c) {
        Path back;
        back.RoundRect(4, 24, 88, 48, 24);
        c.Fill(back, Linear({0, 24}, Hex(0x5a6472), {0, 72}, Hex(0x2a323e)));
        Path knob;
        knob.Circle(28, 48, 20);
        c.Shadow(knob, Hex(0x000000, 0.5f), 2, 0, 2);
        c.Fill(knob, Hex(0xc8d2dc));
    });
    return static_cast<int>(engine::ui::Sprites::Count() - before);
}

} // namespace spritegen
