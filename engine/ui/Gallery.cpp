/*
 * Builds a demonstration screen that shows the toolkit's widgets side by side: a top bar,
 * controls, a scrolling list, a radar, sentences in ten languages and rows of icons.
 * RegisterGalleryScene hands BuildGallery to the scene manager, and BuildGallery creates the whole
 * tree under one root object through the small Make helpers. On that root sits a GalleryDriver,
 * which gets handles to the widgets that change later. Its Update animates them from the clock,
 * while listeners on the controls write to labels through the same handles. The sentences pass
 * through GalleryDisplayText during the build, so a shaper has to be set before the scene is built
 * to affect them.
 */
#include "engine/ui/Gallery.h"

#include "engine/GameObject.h"
#include "engine/InvariantText.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "engine/ui/ProgressBar.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/TextureWidget.h"
#include "engine/ui/TypeWriter.h"
#include "engine/ui/UiRoot.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/WidgetPool.h"
#include "engine/ui/WorldAnchor.h"

#include <cmath>

namespace engine::ui {

namespace {

const Color kGold{1.0f, 0.84f, 0.35f, 1};
const Color kSky{0.55f, 0.8f, 1.0f, 1};
const Color kDim{0.72f, 0.8f, 0.9f, 1};

// Returns the component rather than its new object; Obj leads back to the object when it has to
// serve as a parent.
template <typename T> T* Make(GameObject* parent, const std::string& name) {
    return GameObject::Create(name, parent)->AddComponent<T>();
}

GameObject* Obj(Widget* w) { return w->gameObject(); }

// The offset is counted from the point `at` of the parent with y pointing up, so a label held to a
// top corner takes a negative y to sit below the edge.
Label* MakeLabel(GameObject* parent, const std::string& name, const std::string& text, float size, Vector2 at,
                 Vector2 offset, Vector2 box, TextAlign align = TextAlign::Left, const std::string& font = "Default") {
    Label* l = Make<Label>(parent, name);
    l->text = text;
    l->fontSize = size;
    l->font = font;
    l->alignment = align;
    l->PinTo(at, offset);
    l->sizeDelta = box;
    return l;
}

Sprite* MakeSprite(GameObject* parent, const std::string& name, const std::string& sprite, Vector2 at, Vector2 offset,
                   Vector2 size, SpriteType type = SpriteType::Simple) {
    Sprite* s = Make<Sprite>(parent, name);
    s->spriteName = sprite;
    s->type = type;
    s->PinTo(at, offset);
    s->sizeDelta = size;
    return s;
}

// The frame is a child sprite stretched over the panel, not a picture of the panel itself. The
// title and its rule keep 18 units free on both sides, hence size.x - 36: a panel 404 wide gets a
// title box of 368. An empty title leaves out both.
Panel* MakePanel(GameObject* parent, const std::string& name, const std::string& title, Vector2 at, Vector2 offset,
                 Vector2 size) {
    Panel* p = Make<Panel>(parent, name);
    p->PinTo(at, offset);
    p->sizeDelta = size;
    Sprite* back = MakeSprite(Obj(p), "Back", "panel", {0.5f, 0.5f}, {}, {0, 0}, SpriteType::Sliced);
    back->Stretch();
    if (!title.empty()) {
        Label* t = MakeLabel(Obj(p), "Title", title, 24, {0, 1}, {18, -10}, {size.x - 36, 34}, TextAlign::Left, "DefaultBold");
        t->color = kGold;
        t->outlineWidth = 1.2f;
        t->outlineColor = Color(0, 0, 0, 0.8f);
        Sprite* rule = MakeSprite(Obj(p), "Rule", "white", {0, 1}, {18, -46}, {size.x - 36, 2});
        // The same gold as kGold with alpha 0.35, written out by hand, so a change to kGold has to
        // be repeated here.
        rule->color = Color(1, 0.84f, 0.35f, 0.35f);
    }
    return p;
}

// The caption is a child label with a box 20 narrower and 8 lower than the button, so 180 x 56
// leaves 160 x 48 for the text. It sits 2 units above the centre.
Button* MakeButton(GameObject* parent, const std::string& name, const std::string& sprite, const std::string& text,
                   Vector2 at, Vector2 offset, Vector2 size) {
    Button* b = Make<Button>(parent, name);
    b->spriteName = sprite;
    b->PinTo(at, offset);
    b->sizeDelta = size;
    Label* l = MakeLabel(Obj(b), "Label", text, 22, {0.5f, 0.5f}, {0, 2}, {size.x - 20, size.y - 8}, TextAlign::Center,
                         "DefaultBold");
    l->outlineWidth = 1.0f;
    l->outlineColor = Color(0, 0, 0, 0.55f);
    return b;
}

/// Drives the gallery's moving parts, on real time like every menu.
class GalleryDriver : public Component {
public:
    // BuildGallery fills these in after the driver has been added, so they start out empty. Code
    // that reads one calls Get and tests the result, which lets a widget disappear without
    // stopping the rest.
    Handle<Label> clicksLabel, holdLabel, sliderLabel, nameLabel, markerLabel;
    Handle<Sprite> reload, sweep, hudFill;
    Handle<TextureWidget> sky;
    Handle<Widget> marker;
    Handle<WorldAnchor> anchor;
    Handle<TypeWriter> writer;
    // Kept here and not in the label, so the count doesn't depend on the text or on the label
    // still being there.
    int clicks = 0;

    // The text waits for Start because the typewriter is created near the end of BuildGallery,
    // long after the driver. If the handle is still empty when Start runs, nothing is typed.
    void Start() override {
        if (TypeWriter* w = writer.Get()) w->SetText("Incoming: bandits at two o'clock, wave 12 of 20.");
    }
    // Each value is computed afresh from the absolute time and not added up frame by frame, so a
    // long or missed frame causes no drift.
    void Update() override {
        const float t = static_cast<float>(Time::unscaledTime);
        // The inner bracket maps the sine from -1..1 to 0..1, and the outer terms map that to
        // 0.25..0.75, so the gauge swings around half full and never reaches empty or full.
        if (Sprite* s = reload.Get()) s->fillAmount = 0.25f + 0.5f * (0.5f + 0.5f * std::sin(t * 1.3f));
        // A sawtooth with a period of four seconds: it starts at 0.35, climbs by 0.25 a second and
        // falls back to 0 after 2.6 seconds.
        if (Sprite* s = hudFill.Get()) s->fillAmount = std::fmod(t * 0.25f + 0.35f, 1.0f);
        // A quarter turn per second, so the sweep goes round once in four seconds.
        if (Sprite* s = sweep.Get()) s->transform()->SetLocalEulerAngles(Vector3(0, 0, -t * 90.0f));
        // Moves the window by one texture width in 250 seconds. The offset keeps falling below
        // zero, which works only because the sky texture is set to repeat.
        if (TextureWidget* w = sky.Get()) w->uvRect.x = -t * 0.004f;
        if (WorldAnchor* a = anchor.Get()) {
            // An ellipse on the ground, 40 units either way in x and 22 in z, completed in about
            // 7.9 seconds. The projector set in BuildGallery turns this point into a screen
            // position.
            a->worldPoint = Vector3(std::cos(t * 0.8f) * 40.0f, 0, std::sin(t * 0.8f) * 22.0f);
            if (Label* l = markerLabel.Get()) {
                // An invented distance between 450 and 750, not measured from worldPoint. It
                // shares the phase of z, so the number is highest when the point is farthest along
                // positive z.
                float d = 600.0f + 150.0f * std::sin(t * 0.8f);
                l->SetFormat("Bandit  {0:N0} m", {Arg(static_cast<double>(d))});
            }
        }
    }
};

// Looks the texture up by name first, so building the gallery again reuses a sky that still exists
// instead of painting another.
TexturePtr SkyTexture() {
    if (TexturePtr t = Textures::Find("gallery sky")) return t;
    const int w = 256, h = 128;
    TexturePtr t = Textures::Create("gallery sky", w, h);
    // Needed because the background shows a uv window two textures wide that drifts out of the
    // 0..1 range.
    t->repeat = true;
    std::vector<uint8_t> px(static_cast<size_t>(w * h * 4));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Height in the picture as a fraction: y = 0 gives 0 and y = 127 gives exactly 1,
            // thanks to the division by h - 1.
            float v = static_cast<float>(y) / static_cast<float>(h - 1);
            // Dusk sky over a dark sea, with faint streaks of cloud that tile sideways.
            float cloud = 0.5f + 0.5f * std::sin(static_cast<float>(x) * 0.0491f * 2 + std::sin(v * 9.0f) * 2.0f);
            // A bell curve around v = 0.55 keeps the streaks in a band and limits them to 0.25; a
            // sixth of the height away they are down to about 37 percent of that. The sine before
            // it makes almost exactly four waves over 256 columns (256 * 0.0982 is about 8 pi), so
            // the left and right edges meet without a seam.
            cloud *= std::exp(-std::pow((v - 0.55f) * 6.0f, 2.0f)) * 0.25f;
            float r = 0.05f + 0.30f * v + cloud, g = 0.08f + 0.22f * v + cloud, b = 0.16f + 0.28f * v + cloud * 0.8f;
            // Above 0.62 the sky replaces the sea colours. Red jumps there from about 0.24 to 0.5,
            // which draws the horizon as a hard line.
            if (v > 0.62f) {
                // Runs from 0 at the horizon to 1 at the top, taking the colour from (0.5, 0.34,
                // 0.30) down to (0.08, 0.08, 0.14) before cloud is added.
                float k = (v - 0.62f) / 0.38f;
                r = 0.5f - 0.42f * k + cloud;
                g = 0.34f - 0.26f * k + cloud;
                b = 0.30f - 0.16f * k + cloud;
            }
            // Rows are stored in reverse: y = 0 goes to the last row of the buffer and y = 127 to
            // the first.
            uint8_t* p = &px[static_cast<size_t>((h - 1 - y) * w + x) * 4];
            // The cap keeps the value within a byte. No lower limit is needed, since the gradients
            // stay above zero and cloud is never negative.
            p[0] = static_cast<uint8_t>(std::min(1.0f, r) * 255);
            p[1] = static_cast<uint8_t>(std::min(1.0f, g) * 255);
            p[2] = static_cast<uint8_t>(std::min(1.0f, b) * 255);
            p[3] = 255;
        }
    t->SetPixels(px.data());
    return t;
}

} // namespace

// The table is built on the first call and lives until the program ends, so references into it
// stay valid. Entries that run left to right leave the shaped form empty, because
// GalleryDisplayText doesn't read it for them. The last field is the font, which differs for the
// Japanese and Chinese lines.
const std::vector<GallerySentence>& GallerySentences() {
    // The shaped forms are what the text fixer makes of them: presentation forms
    // (lam-alef ligatures included) in visual order.
    static const std::vector<GallerySentence> s = {
        {"fa", "\u062E\u0644\u0628\u0627\u0646\u060C \u062C\u0646\u06AF\u0646\u062F\u0647 \u0634\u0645\u0627 "
               "\u0628\u0631\u0627\u06CC \u067E\u0631\u0648\u0627\u0632 \u0622\u0645\u0627\u062F\u0647 \u0627\u0633\u062A!",
         "\u0021\uFE96\uFEB3\uFE8D \uFEE9\uFEA9\uFE8E\uFEE3\uFE81 \uFEAF\uFE8D\uFEED\uFEAE\uFB58 \uFBFC\uFE8D\uFEAE\uFE91 "
         "\uFE8E\uFEE4\uFEB7 \uFEE9\uFEAA\uFEE8\uFB95\uFEE8\uFE9F \u060C\uFEE5\uFE8E\uFE92\uFEE0\uFEA7",
         true, "Default"},
        {"ar", "\u0627\u0644\u0637\u064A\u0627\u0631 \u062C\u0627\u0647\u0632 \u0644\u0644\u0625\u0642\u0644\u0627\u0639\u060C "
               "\u0627\u0646\u0637\u0644\u0642!",
         "\u0021\uFED6\uFEE0\uFEC4\uFEE7\uFE8D \u060C\uFEC9\uFEFC\uFED7\uFEFA\uFEDF \uFEB0\uFEEB\uFE8E\uFE9F "
         "\uFEAD\uFE8E\uFEF4\uFEC4\uFEDF\uFE8D",
         true, "Default"},
        {"en", "Wave 12: Take off, pilot! Your fighter is ready.", "", false, "Default"},
        {"fr", "Pilote, votre chasseur est prêt. Décollez !", "", false, "Default"},
        {"it", "Pilota, il tuo caccia è pronto. Decolla!", "", false, "Default"},
        {"es", "¡Piloto, tu caza está listo para despegar!", "", false, "Default"},
        {"gr", "Πιλότε, το μαχητικό σου είναι έτοιμο. Απογείωση!", "", false, "Default"},
        {"jp", "パイロット、戦闘機の準備ができました。離陸せよ！", "", false, "CJK"},
        {"ch", "飞行员，你的战斗机已准备就绪。起飞！", "", false, "CJK"},
        {"ru", "Пилот, ваш истребитель готов к взлёту!", "", false, "Default"},
    };
    return s;
}

namespace {
// Null means that no shaper is set and the stored shaped forms are used.
GalleryShaper g_shaper = nullptr;
}

// Affects only later calls of GalleryDisplayText; labels that are already built keep their text.
// Passing null goes back to the stored forms.
void SetGalleryShaper(GalleryShaper shaper) { g_shaper = shaper; }

// Left-to-right sentences are returned as written and never reach the shaper. The others go
// through it if one is set, or else use the form stored in the table.
std::string GalleryDisplayText(const GallerySentence& s) {
    if (!s.rightToLeft) return s.text;
    return g_shaper ? g_shaper(s.text, s.language) : s.shaped;
}

// The driver is created before the widgets so that each section can store its handles as it goes.
// The listeners capture the driver as a plain pointer without a test, which relies on it sitting
// on the root above the controls that call them; a listener moved to a widget that outlives the
// root would break this.
void BuildGallery() {
    GameObject* rootObj = GameObject::Create("UIGallery");
    UiRoot* root = rootObj->AddComponent<UiRoot>();
    // The whole 1280 x 720 layout fits on any screen; wider or taller screens get room around it.
    root->scaleMode = UiRoot::ScaleMode::Expand;
    GalleryDriver* driver = rootObj->AddComponent<GalleryDriver>();

    // Background: a runtime texture drifting sideways through its uv window.
    TextureWidget* sky = Make<TextureWidget>(rootObj, "Sky");
    sky->texture = SkyTexture();
    sky->Stretch();
    // Two texture widths across and one in height, so the picture appears twice side by side.
    sky->uvRect = Rect(0, 0, 2, 1);
    driver->sky = sky;

    // ---- top bar: held to both top corners whatever the screen's aspect
    Panel* top = Make<Panel>(rootObj, "Top Bar");
    // With the anchors on both top corners the width follows the parent, so the 0 in sizeDelta
    // adds nothing to it and 64 is the height. The pivot on the top edge makes the bar hang down
    // from there.
    top->anchorMin = {0, 1};
    top->anchorMax = {1, 1};
    top->pivot = {0.5f, 1};
    top->sizeDelta = {0, 64};
    top->background = Color(0.02f, 0.04f, 0.08f, 0.75f);
    MakeSprite(Obj(top), "Avatar", "Pilot 3", {0, 0.5f}, {10, 0}, {54, 54});
    Label* name = MakeLabel(Obj(top), "Player Name", "Pilot Nasir", 22, {0, 0.5f}, {72, 12}, {200, 28},
                            TextAlign::Left, "DefaultBold");
    name->outlineWidth = 1.2f;
    ProgressBar* xp = Make<ProgressBar>(Obj(top), "XP Bar");
    xp->PinTo({0, 0.5f}, {72, -14});
    xp->sizeDelta = {170, 16};
    xp->fillSprite = "bar fill blue";
    xp->fillInset = 2;
    xp->value = 0.62f;
    Label* level = MakeLabel(Obj(top), "Level", "Lv 14", 16, {0, 0.5f}, {250, -14}, {60, 20});
    level->color = kSky;
    MakeSprite(Obj(top), "League Icon", "Rank 4", {0, 0.5f}, {316, 0}, {48, 48});
    Label* trophies = MakeLabel(Obj(top), "Trophies", Format("{0:N0}", {Arg(2150)}), 20, {0, 0.5f}, {368, 0}, {90, 30});
    trophies->color = kGold;
    // From here on the items are held to the right edge with negative offsets, so on a wider
    // screen the extra room opens in the middle of the bar.
    MakeSprite(Obj(top), "Gold Icon", "icon gold", {1, 0.5f}, {-410, 0}, {38, 38});
    Label* gold = MakeLabel(Obj(top), "Gold", Format("{0:N0}", {Arg(12345)}), 22, {1, 0.5f}, {-300, 0}, {104, 30},
                            TextAlign::Right, "DefaultBold");
    gold->color = kGold;
    MakeSprite(Obj(top), "Money Icon", "icon silver", {1, 0.5f}, {-244, 0}, {38, 38});
    Label* money = MakeLabel(Obj(top), "Money", Format("{0:N0}", {Arg(1234567)}), 22, {1, 0.5f}, {-96, 0}, {140, 30},
                             TextAlign::Right, "DefaultBold");
    money->color = Color(0.92f, 0.95f, 1, 1);
    // Made directly and not with MakeButton, since it shows an icon without a caption.
    Button* settings = Make<Button>(Obj(top), "Settings");
    settings->spriteName = "icon settings";
    settings->type = SpriteType::Simple;
    settings->PinTo({1, 0.5f}, {-14, 0});
    settings->sizeDelta = {44, 44};

    // ---- controls
    const Vector2 TL{0, 1};
    // The numbers fit the 1280 x 720 layout: 80 + 624 leaves 16 at the bottom, and 16 + 404 ends
    // at 420, 16 short of the next panel at 436.
    Panel* controls = MakePanel(rootObj, "Controls", "Controls", TL, {16, -80}, {404, 624});
    GameObject* c = Obj(controls);
    Button* click = MakeButton(c, "Click Button", "button blue", "Click me", TL, {20, -60}, {180, 56});
    Label* clicks = MakeLabel(c, "Clicks", "Clicks: 0", 22, TL, {214, -66}, {176, 44});
    driver->clicksLabel = clicks;
    // The label is looked up at each click, while the count goes up even if the label is gone.
    click->onClick.AddListener([driver](const PointerEvent&) {
        ++driver->clicks;
        if (Label* l = driver->clicksLabel.Get()) l->SetFormat("Clicks: {0:N0}", {Arg(driver->clicks)});
    });
    Button* hold = MakeButton(c, "Hold Button", "button orange", "Hold to fire", TL, {20, -126}, {180, 56});
    Label* holdState = MakeLabel(c, "Hold State", "Guns cold", 22, TL, {214, -132}, {176, 44});
    holdState->color = kDim;
    driver->holdLabel = holdState;
    hold->onPress.AddListener([driver](const PointerEvent&) {
        if (Label* l = driver->holdLabel.Get()) l->text = "Firing!";
    });
    // The button that took the press also gets the release when the pointer is let go elsewhere,
    // so dragging off it doesn't leave the label at "Firing!".
    hold->onRelease.AddListener([driver](const PointerEvent&) {
        if (Label* l = driver->holdLabel.Get()) l->text = "Guns cold";
    });
    Button* locked = MakeButton(c, "Locked Button", "button green", "Locked", TL, {20, -192}, {180, 56});
    // This makes AcceptsPointer and IsSelectable both false, so the button takes neither presses
    // nor selection.
    locked->interactable = false;
    MakeSprite(Obj(locked), "Lock", "icon lock", {0, 0.5f}, {10, 2}, {30, 30});
    Label* lockNote = MakeLabel(c, "Locked Note", "disabled: presses pass", 17, TL, {214, -198}, {176, 44});
    lockNote->color = kDim;

    MakeLabel(c, "XP Caption", "Progress", 18, TL, {20, -262}, {120, 26})->color = kDim;
    ProgressBar* bar = Make<ProgressBar>(c, "Progress");
    bar->PinTo(TL, {130, -264});
    bar->sizeDelta = {200, 24};
    bar->value = 0.65f;
    // Typed in by hand like the other captions of the bars, so it has to be changed together with
    // the value.
    MakeLabel(c, "Progress Value", "65%", 18, TL, {340, -262}, {60, 26});
    MakeLabel(c, "Over Caption", "Over 100%", 18, TL, {20, -298}, {120, 26})->color = kDim;
    ProgressBar* over = Make<ProgressBar>(c, "Over Full");
    over->PinTo(TL, {130, -300});
    over->sizeDelta = {200, 24};
    over->fillSprite = "bar fill gold";
    // Deliberately beyond the full value of 1, to show the bar with more than it can hold.
    over->value = 1.4f;
    MakeLabel(c, "Over Value", "140%", 18, TL, {340, -298}, {60, 26});

    MakeLabel(c, "Slider Caption", "Volume", 18, TL, {20, -340}, {100, 26})->color = kDim;
    Slider* slider = Make<Slider>(c, "Volume Slider");
    slider->PinTo(TL, {130, -342});
    slider->sizeDelta = {200, 22};
    slider->fillSprite = "bar fill blue";
    slider->value = 0.5f;
    // The listener below runs only when the value changes, so this first text must match the
    // starting value of 0.5.
    Label* sliderValue = MakeLabel(c, "Volume Value", "50%", 18, TL, {344, -340}, {60, 26});
    driver->sliderLabel = sliderValue;
    // The slider's value is a fraction, so 0.5 is shown as 50.
    slider->onValueChanged.AddListener([driver](float v) {
        if (Label* l = driver->sliderLabel.Get()) l->SetFormat("{0:N0}%", {Arg(static_cast<double>(v * 100))});
    });

    InputField* field = Make<InputField>(c, "Name Field");
    field->PinTo(TL, {20, -382});
    field->sizeDelta = {250, 50};
    field->placeholder = "Pilot name";
    field->characterLimit = 20;
    // Centred in the 250 x 50 field, the 228 x 40 box leaves 11 units free at the sides and 5
    // above and below.
    Label* fieldText = MakeLabel(Obj(field), "Text", "", 22, {0.5f, 0.5f}, {}, {228, 40});
    fieldText->overflow = Overflow::ClampContent;
    field->textLabel = fieldText;
    Label* hello = MakeLabel(c, "Greeting", "Hello, pilot", 18, TL, {282, -388}, {112, 40});
    hello->color = kDim;
    driver->nameLabel = hello;
    // Clearing the field brings back the same greeting that the label starts with.
    field->onChange.AddListener([driver](const std::string& v) {
        if (Label* l = driver->nameLabel.Get()) l->text = v.empty() ? "Hello, pilot" : "Hello, " + v;
    });

    // Fills: a radial reload gauge and a weapon slot with its reload overlay.
    MakeSprite(c, "Gauge Back", "gauge", TL, {20, -456}, {76, 76})->color = Color(1, 1, 1, 0.18f);
    // Has the same sprite, place and size as the faint one before it, so the part not filled shows
    // as a dim remainder. The driver sets the fill amount in each Update.
    Sprite* reload = MakeSprite(c, "Reload Gauge", "gauge", TL, {20, -456}, {76, 76});
    reload->type = SpriteType::Filled;
    reload->fillMethod = FillMethod::Radial360;
    driver->reload = reload;
    MakeSprite(c, "Slot Back", "Ammo 12", TL, {112, -456}, {76, 76});
    // Set 4 units inside the slot on every side: 76 - 8 gives 68, and the offset moves from (112,
    // -456) to (116, -460).
    Sprite* slotFill = MakeSprite(c, "Slot Reload", "white", TL, {116, -460}, {68, 68});
    slotFill->color = Color(0, 0, 0, 0.55f);
    slotFill->type = SpriteType::Filled;
    slotFill->fillMethod = FillMethod::Vertical;
    slotFill->invertFill = true;
    driver->hudFill = slotFill;
    Label* count = MakeLabel(c, "Slot Count", Format("{0:N0}", {Arg(24)}), 20, TL, {112, -534}, {76, 24},
                             TextAlign::Center, "DefaultBold");
    count->color = Color(1, 0.75f, 0.3f, 1);
    MakeSprite(c, "Toggle", "toggle on", TL, {206, -460}, {72, 72});
    MakeSprite(c, "Toggle Off", "toggle off", TL, {290, -460}, {72, 72});

    Label* shrink = MakeLabel(c, "Shrink Label", "A long label shrinks until it fits its box", 22, TL, {20, -566},
                              {364, 24});
    shrink->overflow = Overflow::ShrinkContent;
    // Without wrapping the text has to stay on one line, so shrinking is the way left to make it
    // fit.
    shrink->wrap = false;
    shrink->color = kSky;
    Label* clampL = MakeLabel(c, "Clamp Label", "Clamped text keeps its box and drops what does not fit below it",
                              17, TL, {20, -592}, {364, 22});
    clampL->overflow = Overflow::ClampContent;
    clampL->color = kDim;

    // ---- scroll view with rows from a pool
    Panel* hangar = MakePanel(rootObj, "Armory", "Armory", TL, {436, -80}, {320, 420});
    ScrollView* view = Make<ScrollView>(Obj(hangar), "List");
    view->PinTo(TL, {12, -56});
    view->sizeDelta = {278, 352};
    Widget* content = Make<Widget>(Obj(view), "Content");
    view->content = content;
    ScrollBar* sbar = Make<ScrollBar>(Obj(hangar), "Scroll Bar");
    sbar->PinTo(TL, {296, -58});
    sbar->sizeDelta = {12, 348};
    view->SetScrollBar(sbar);
    // The model for the rows of the list. Its children have to be in place before the pool is
    // initialised with it, and their names are what the loop below searches for.
    Widget* row = Make<Widget>(Obj(content), "Row");
    row->anchorMin = {0, 1};
    row->anchorMax = {1, 1};
    row->pivot = {0.5f, 1};
    row->sizeDelta = {0, 64};
    MakeSprite(Obj(row), "Back", "panel light", {0.5f, 0.5f}, {}, {0, 0}, SpriteType::Sliced)->Stretch(2, 3, 2, 3);
    MakeSprite(Obj(row), "Icon", "Ammo 0", {0, 0.5f}, {8, 0}, {54, 54});
    MakeLabel(Obj(row), "Name", "Ammo", 19, {0, 0.5f}, {70, 10}, {140, 26}, TextAlign::Left, "DefaultBold");
    MakeLabel(Obj(row), "Info", "", 15, {0, 0.5f}, {70, -13}, {150, 22})->color = kDim;
    MakeLabel(Obj(row), "Count", "", 20, {1, 0.5f}, {-12, 0}, {70, 28}, TextAlign::Right, "DefaultBold")->color = kGold;
    static const char* const kKinds[] = {"Gun", "Bomb", "Missile", "Equipment"};
    WidgetPool pool;
    pool.Init(Obj(row), 23);
    // The results of FindChild and GetComponent are used without a test, so renaming a child of
    // the row or changing its type means changing this loop too.
    for (int i = 0; i < pool.count(); ++i) {
        GameObject* r = pool.Get(i);
        r->SetActive(true);
        // Rows are stacked downwards by their height of 64, so the last, number 22, starts at
        // -1408. A different row height has to be changed here as well.
        r->GetComponent<Widget>()->anchoredPosition = {0, -64.0f * static_cast<float>(i)};
        r->FindChild("Icon")->GetComponent<Sprite>()->spriteName = "Ammo " + std::to_string(i);
        // Five rows to a kind, with the rest going to the last one. Row 7 becomes "Bomb Mk 3"; row
        // 22 gives 22 / 5 = 4, which min lowers to 3, so it reads "Equipment Mk 3" and doesn't run
        // past the end of kKinds.
        r->FindChild("Name")->GetComponent<Label>()->text =
            std::string(kKinds[std::min(3, i / 5)]) + " Mk " + std::to_string(i % 5 + 1);
        // Sample figures: damage rises from 37 to 851 down the list, while the count falls from
        // 1035 to 45.
        r->FindChild("Info")->GetComponent<Label>()->SetFormat("Damage {0:N0}", {Arg((i + 1) * 37)});
        r->FindChild("Count")->GetComponent<Label>()->SetFormat("{0:N0}", {Arg((23 - i) * 45)});
    }
    // Set after the rows have been placed, so that the list already has its contents.
    view->SetScrollValue(0.0f);

    // ---- radar and a marker over a moving world point
    Panel* radarPanel = MakePanel(rootObj, "Radar Panel", "", {0, 0}, {436, 16}, {320, 192});
    GameObject* rp = Obj(radarPanel);
    Sprite* radar = MakeSprite(rp, "Radar", "radar back", {0, 0.5f}, {10, 0}, {172, 172});
    GameObject* ro = Obj(radar);
    Sprite* sweep = MakeSprite(ro, "Sweep", "radar sweep", {0.5f, 0.5f}, {}, {172, 172});
    driver->sweep = sweep;
    // Offsets from the centre of the radar. The farthest is about 54 units out, well inside the
    // half width of 86.
    const Vector2 blips[] = {{-40, 30}, {30, 44}, {50, -20}, {-20, -50}, {10, 20}};
    for (int i = 0; i < 5; ++i) {
        // The first two are enemies and the third is support. Null marks the last two, for which
        // the next line picks a radar icon by index.
        const char* sprite = i < 2 ? "icon Bot Enemy" : i < 3 ? "icon Bot Support" : nullptr;
        std::string n = sprite ? sprite : (i == 3 ? "icon radar enemy 4" : "icon radar ally 0");
        Sprite* b = MakeSprite(ro, "Blip " + std::to_string(i), n, {0.5f, 0.5f}, blips[i], {22, 22});
        b->transform()->SetLocalEulerAngles(Vector3(0, 0, static_cast<float>(i * 70)));
    }
    MakeSprite(ro, "Player", "icon radar player", {0.5f, 0.5f}, {}, {22, 22});
    // An empty widget without a picture; the projector at the end uses its rectangle as the view
    // in which the marker moves.
    Widget* markerArea = Make<Widget>(rp, "Marker Area");
    markerArea->PinTo({1, 0.5f}, {-10, 0});
    markerArea->sizeDelta = {140, 172};
    // Gets a size but no PinTo, because the WorldAnchor added below places it from the projected
    // point.
    Widget* marker = Make<Widget>(rp, "Marker");
    marker->sizeDelta = {60, 60};
    MakeSprite(Obj(marker), "Frame", "marker frame", {0.5f, 0.5f}, {}, {52, 52})->color = Color(1, 0.35f, 0.3f, 1);
    MakeSprite(Obj(marker), "Lock", "lock ring", {0.5f, 0.5f}, {}, {70, 70});
    Label* mlabel = MakeLabel(Obj(marker), "Distance", "Bandit", 15, {0.5f, 0}, {0, -22}, {150, 20}, TextAlign::Center);
    mlabel->outlineWidth = 1.0f;
    driver->markerLabel = mlabel;
    WorldAnchor* anchor = Obj(marker)->AddComponent<WorldAnchor>();
    driver->anchor = anchor;
    driver->marker = marker;

    // ---- languages
    Panel* langs = MakePanel(rootObj, "Languages", "Ten languages", {1, 1}, {-16, -80}, {492, 420});
    GameObject* lg = Obj(langs);
    // Ten rows at steps of 36 run from -58 to -382; with a box 34 high the last one ends at -416,
    // just inside the panel's 420. An eleventh would not fit.
    float y = -58;
    for (const GallerySentence& s : GallerySentences()) {
        // The tag is 28 high beside a text box of 34, so moving it down by 3 centres it on the
        // line.
        Sprite* tag = MakeSprite(lg, std::string("Tag ") + s.language, "tab active", {0, 1}, {14, y - 3}, {42, 28},
                                 SpriteType::Sliced);
        MakeLabel(Obj(tag), "Code", s.language, 16, {0.5f, 0.5f}, {0, 1}, {40, 26}, TextAlign::Center, "DefaultBold");
        Label* l = MakeLabel(lg, std::string("Sentence ") + s.language, GalleryDisplayText(s), 19, {0, 1}, {64, y},
                             {414, 34}, s.rightToLeft ? TextAlign::Right : TextAlign::Left, s.font);
        // Goes with the text from GalleryDisplayText, which for these languages is already in its
        // display form.
        l->rightToLeft = s.rightToLeft;
        l->overflow = Overflow::ShrinkContent;
        l->wrap = false;
        y -= 36.0f;
    }

    // ---- icons and a typewriter line
    Panel* icons = MakePanel(rootObj, "Icons", "", {1, 0}, {-16, 16}, {492, 192});
    GameObject* ic = Obj(icons);
    const char* const row1[] = {"Rank 0", "Rank 2", "Rank 4", "Rank 6", "Rank 9",
                                "Pilot 0", "Pilot 5", "Pilot 10"};
    // Each name serves both as object name and as sprite. Eight icons at steps of 58 end at 16 +
    // 406 + 52 = 474, inside the panel's width of 492.
    for (int i = 0; i < 8; ++i) MakeSprite(ic, row1[i], row1[i], {0, 1}, {16 + i * 58.0f, -12}, {52, 52});
    const char* const row2[] = {"icon gold", "icon silver", "Equipt 0", "Equipt 1", "Missile 12",
                                "icon Mission Dot Yellow", "icon Mission Dot Red", "icon energy"};
    for (int i = 0; i < 8; ++i) MakeSprite(ic, row2[i], row2[i], {0, 1}, {16 + i * 58.0f, -72}, {52, 52});
    // Starts empty; the driver's Start gives the typewriter its line.
    Label* tw = MakeLabel(ic, "Typewriter", "", 19, {0, 0}, {16, 12}, {460, 50});
    tw->overflow = Overflow::ClampContent;
    tw->verticalAlignment = VerticalAlign::Top;
    tw->color = Color(0.6f, 1.0f, 0.7f, 1);
    TypeWriter* writer = Obj(tw)->AddComponent<TypeWriter>();
    writer->label = tw;
    writer->Delay = 0.035f;
    writer->rightToLeft = false;
    driver->writer = writer;

    // A camera looking straight down on the marker area: world x and z map onto it.
    anchor->projector = [area = Handle<Widget>(markerArea)](const Vector3& p) {
        Widget* a = area.Get();
        // Until the area has been laid out its rectangle can't be used, and the handle may be
        // empty. The result then has z = -1 in place of the usual 1, which puts the point behind
        // the viewer.
        if (!a || !a->laidOut()) return Vector3(0, 0, -1);
        Vector2 centre = a->screenRect().center();
        // 172 is the area's height in layout units, so s is the number of screen pixels per unit.
        // If the area measures 258 pixels, s is 1.5 and a point at x = 40 lands 60 pixels right of
        // the centre. The number has to follow the height in markerArea's sizeDelta.
        float s = a->screenRect().height / 172.0f;
        return Vector3(centre.x + p.x * s, centre.y + p.z * s, 1);
    };
}

// Only registers the builder under its name; no object is created until the scene manager runs it.
void RegisterGalleryScene() { SceneManager::Register("UIGallery", [] { BuildGallery(); }); }

} // namespace engine::ui
