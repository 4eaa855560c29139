/*
 * Shows the listed games one at a time, with picture, prize and install state, and pays a prize
 * when its game is found installed. OurGamePicture owns one texture and fills it from a stored
 * file or a download, with a generation number to drop late answers. In the popup the arrows move
 * Index and ShowEntry rebuilds the view; CheckInstalled answers through a callback and ignores
 * entries already left. btnInstall_Clicked opens the store page or pays, and a tag under the
 * bundle name records the payment.
 */
#include "ui/WidgetOurGames.h"

#include "core/GameClient.h"
#include "core/GameDic.h"
#include "core/VeltraAnalytics.h"
#include "core/VeltraDebug.h"
#include "engine/Files.h"
#include "engine/GameObject.h"
#include "engine/InvariantText.h"
#include "engine/Log.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "engine/ui/TextureWidget.h"
#include "net/PacketManager.h"
#include "net/ServerManager.h"
#include "platform/http/Http.h"
#include "services/AndroidPlugin.h"
#include "ui/GUIManager.h"

#include <algorithm>

using engine::Arg;
using engine::Format;

// ---- pictures ---------------------------------------------------------------------

std::optional<std::string> OurGamePicture::PictureFile(std::string_view imagePath) {
    // "banner.jpg" is stored as "banner.dat". A bare ".jpg", "banner.png" and "banner.JPG" are all
    // refused, as the ending is compared exactly.
    constexpr std::string_view kJpg = ".jpg";
    // The name comes from the downloaded database: a folder part or a name that
    // means a folder ("..") could put the file anywhere.
    if (imagePath.size() <= kJpg.size() || imagePath.substr(imagePath.size() - kJpg.size()) != kJpg)
        return std::nullopt;
    if (imagePath.front() == '.') return std::nullopt;
    // Read as unsigned char, so the bytes of non-ASCII letters count as 0x80 and up and pass,
    // instead of looking like negative control characters.
    for (unsigned char c : imagePath)
        if (c < 0x20 || c == 0x7F || c == '/' || c == '\\' || c == ':') return std::nullopt;
    return std::string(imagePath.substr(0, imagePath.size() - kJpg.size())) + ".dat";
}

std::string OurGamePicture::PercentEncode(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    // Works byte by byte, so a UTF-8 letter becomes several escapes: "my pic.jpg" gives
    // "my%20pic.jpg". The unsigned type matters, because a negative value would index outside
    // kHex.
    for (unsigned char c : text) {
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                           c == '.' || c == '_' || c == '~';
        if (plain) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

// Only the picture name is encoded; the base, project name and port go in as they are.
std::string OurGamePicture::PictureUrl(std::string_view imagePath) {
    return Format("{0}/api/{1}/files/Textures/{2}?p={3}",
                  {Arg(ServerManager::ServerBase()), Arg(ServerManager::ProjectName), Arg(PercentEncode(imagePath)),
                   Arg(ServerManager::PortNo)});
}

namespace {

std::vector<uint8_t> Black(int width, int height) {
    // The cast comes first so the whole product is computed as size_t. Zeroes give black, and the
    // loop then makes every fourth byte, the alpha, opaque.
    std::vector<uint8_t> rgba(static_cast<size_t>(width) * height * 4, 0);
    for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
    return rgba;
}

} // namespace

// The state lives in a shared_ptr so that a download can hold a weak reference to it. The texture
// object is never replaced, only its pixels, so a widget needs to be given it just once.
OurGamePicture::OurGamePicture() : m_state(std::make_shared<State>()) {
    m_state->texture = std::make_shared<engine::ui::Texture>("OurGamePicture", kWidth, kHeight);
    m_state->texture->SetPixels(Black(kWidth, kHeight).data());
}

// Stretches the image to the fixed size by taking the nearest pixel, without keeping its
// proportions. Bytes that cannot be decoded leave the picture black.
void OurGamePicture::Show(State& state, const std::vector<uint8_t>& bytes) {
    std::vector<uint8_t> rgba = Black(kWidth, kHeight);
    engine::Texture2D image(1, 1);
    // Headless runs only probe the file; the picture then stays black.
    if (image.LoadImage(bytes) && image.pixelsPainted() && !image.pixels().empty()) {
        const int w = image.width(), h = image.height();
        const auto& px = image.pixels();
        for (int y = 0; y < kHeight; ++y) {
            // Texture rows go from the bottom up, ours from the top down.
            const int sy = h - 1 - std::min(h - 1, y * h / kHeight);
            for (int x = 0; x < kWidth; ++x) {
                // If the image is twice as wide as the target, column 10 reads source column 20.
                // The source width sets the row stride, the target width the one below.
                const engine::Color32& c = px[static_cast<size_t>(sy) * w + std::min(w - 1, x * w / kWidth)];
                uint8_t* d = &rgba[(static_cast<size_t>(y) * kWidth + x) * 4];
                d[0] = c.r;
                d[1] = c.g;
                d[2] = c.b;
                d[3] = 255;
            }
        }
    }
    state.texture->SetPixels(rgba.data());
}

// done runs before this returns for a refused name or a stored file, and later for a download. It
// does not run at all if another Load overtakes the download or the picture is destroyed.
void OurGamePicture::Load(const std::string& imagePath, std::function<void()> done) {
    const int generation = ++m_state->generation;
    m_state->loading = true;
    // Blackened at once, so the previous game's picture does not stand beside the new name while
    // loading.
    m_state->texture->SetPixels(Black(kWidth, kHeight).data());
    const std::optional<std::string> file = PictureFile(imagePath);
    if (!file) {
        VeltraDebug::UnableTo("Load Texture " + imagePath, "not a bare picture file name");
        m_state->loading = false;
        if (done) done();
        return;
    }
    // A stored file is used without asking the server, so each picture is downloaded only until it
    // has been saved.
    if (engine::Files::Exists(*file)) {
        if (auto bytes = engine::Files::ReadBytes(*file)) Show(*m_state, *bytes);
        engine::Log::Info("Texture Exists: " + *file);
        m_state->loading = false;
        if (done) done();
        return;
    }
    // A hook, when set, takes the place of the network.
    Fetch fetch = FetchHook;
    if (!fetch)
        fetch = [](const std::string& url, std::function<void(const platform::HttpResult&)> cb) {
            // A missing transport is reported as a failed result, so it takes the same path as a
            // failed download.
            if (!ServerManager::Me) {
                platform::HttpResult none;
                none.Error = "no server transport";
                cb(none);
                return;
            }
            ServerManager::SendGET(url, std::move(cb));
        };
    // The answer may come after the popup has moved on or gone: it shares the state.
    std::weak_ptr<State> weak = m_state;
    // Copied into the callback, since the caller's string may be gone by the time the answer
    // comes.
    const std::string name = *file;
    fetch(PictureUrl(imagePath), [weak, generation, name, done](const platform::HttpResult& r) {
        std::shared_ptr<State> state = weak.lock();
        // If Load runs for A and then for B, A's answer carries 1 while the state holds 2, so it
        // is dropped: nothing is stored or drawn, and loading stays on for B.
        if (!state || state->generation != generation) return;
        state->loading = false;
        if (!r.Ok() || r.Status != 200) {
            VeltraDebug::UnableTo("Download Texture " + name, r.Ok() ? "status " + std::to_string(r.Status) : r.Error);
        } else {
            std::string error;
            // A failed save is only logged; the picture is still drawn from the downloaded bytes.
            if (!engine::Files::WriteAtomic(name, r.Body, &error)) VeltraDebug::UnableTo("Store Texture " + name, error);
            Show(*state, std::vector<uint8_t>(r.Body.begin(), r.Body.end()));
            engine::Log::Info("Texture Downloaded: " + name);
        }
        if (done) done();
    });
}

// ---- the popup ----------------------------------------------------------------------

void WidgetOurGames::Awake() {
    if (txtPicture) txtPicture->texture = m_picture.texture();
}

// Brings any Index into range, negative ones too: with four games, -1 gives 3 and 9 gives 1. Null
// when the list is empty.
const CommonDB::OurGameData* WidgetOurGames::Entry() const {
    if (CommonDB::OurGames.empty()) return nullptr;
    const int n = static_cast<int>(CommonDB::OurGames.size());
    return &CommonDB::OurGames[static_cast<size_t>(((Index % n) + n) % n)];
}

bool WidgetOurGames::PrizePaid(const CommonDB::OurGameData& game) {
    return VeltraAnalytics::GetTag<int>(game.Bundle, 0) != 0;
}

void WidgetOurGames::SetData(const std::string& serializedData) {
    MenuWidget::SetData(serializedData);
    ShowEntry();
}

// The answer may never come: there may be no game or no plugin, or the popup may be gone or on
// another entry by then. Callers must therefore show a sensible state without it.
void WidgetOurGames::CheckInstalled(std::function<void(bool installed)> answer) {
    const CommonDB::OurGameData* game = Entry();
    if (!game || !AndroidPlugin::Me) return;
    engine::Handle<WidgetOurGames> self(this);
    const int index = Index;
    AndroidPlugin::Me->CheckInstalledProgram(game->Bundle, [self, index, answer](bool installed) {
        WidgetOurGames* w = self.Get();
        // An answer for an entry the player has moved away from is not for this one.
        if (!w || w->Index != index) return;
        answer(installed);
    });
}

// Everything that depends on the entry's state is hidden first, so each early return leaves a
// clean view. A paid prize shows the installed mark, an unpaid one the prize button, and a game
// without a prize the mark or the plain install button.
void WidgetOurGames::ShowEntry() {
    if (txtPicture && !txtPicture->texture) txtPicture->texture = m_picture.texture();
    for (auto* go : {&objInstalled})
        if (*go) (*go)->SetActive(false);
    if (btnInstallPrize) btnInstallPrize->gameObject()->SetActive(false);
    if (btnInstall) btnInstall->gameObject()->SetActive(false);
    const CommonDB::OurGameData* game = Entry();
    if (!game) return;
    const int prize = game->Prize.Val();
    if (lblPrize) lblPrize->text = Format("+{0:N0}", {Arg(prize)});
    if (objPrize) objPrize->SetActive(prize > 0);
    if (lblName) lblName->text = CommonDB::LookUp(game->Name);
    m_picture.Load(game->ImagePath);
    engine::Handle<WidgetOurGames> self(this);
    if (prize > 0) {
        // The tag settles this case, so the device is not asked and no button returns.
        if (PrizePaid(*game)) {
            if (objInstalled) objInstalled->SetActive(true);
            return;
        }
        if (btnInstallPrize) btnInstallPrize->gameObject()->SetActive(true);
        CheckInstalled([self](bool installed) {
            if (WidgetOurGames* w = self.Get(); w && w->lblInstallPrize)
                w->lblInstallPrize->text = GameDic::tr(installed ? Dic::get_prize : Dic::install_get_prize);
        });
        if (lblInstallPrize) lblInstallPrize->text = GameDic::tr(Dic::install_get_prize);
    } else {
        CheckInstalled([self](bool installed) {
            WidgetOurGames* w = self.Get();
            if (!w) return;
            if (w->objInstalled) w->objInstalled->SetActive(installed);
            if (w->btnInstall) w->btnInstall->gameObject()->SetActive(!installed);
        });
        // Until the answer comes the game counts as not installed.
        if (btnInstall) btnInstall->gameObject()->SetActive(true);
    }
}

void WidgetOurGames::Update() {
    MenuWidget::Update();
    if (contMain) contMain->alpha = ShowPercent;
    if (objWaiting) {
        // Polled each frame, which is why ShowEntry loads the picture without a done callback.
        const bool loading = m_picture.Loading();
        if (objWaiting->activeSelf() != loading) objWaiting->SetActive(loading);
    }
}

void WidgetOurGames::btnLeft_Clicked() {
    const int n = static_cast<int>(CommonDB::OurGames.size());
    if (n == 0) return;
    // n is added before the modulo because C++ keeps the sign of a negative remainder: with five
    // games, 0 goes to 4.
    Index = (Index - 1 + n) % n;
    ShowEntry();
}

void WidgetOurGames::btnRight_Clicked() {
    const int n = static_cast<int>(CommonDB::OurGames.size());
    if (n == 0) return;
    Index = (Index + 1) % n;
    ShowEntry();
}

void WidgetOurGames::btnInstall_Clicked() {
    const CommonDB::OurGameData* game = Entry();
    if (!game) return;
    // The bundle is copied and its row looked up again in the answer, because a pointer into the
    // list would dangle if the list were reloaded meanwhile.
    const std::string bundle = game->Bundle;
    CheckInstalled([bundle](bool installed) {
        const CommonDB::OurGameData* g = nullptr;
        for (const auto& row : CommonDB::OurGames)
            if (row.Bundle == bundle) g = &row;
        if (!g) return;
        // Not installed leads to the store page and pays nothing; a press after installing comes
        // back through here and goes on to the prize.
        if (!installed) {
            if (AndroidPlugin::Me) AndroidPlugin::Me->ShowApp(bundle);
            return;
        }
        // Two presses before the first answer must not pay twice.
        if (g->Prize.Val() <= 0 || PrizePaid(*g)) return;
        GameClient* client = PacketManager::Client ? PacketManager::Client() : nullptr;
        if (!client) return;
        // The gold is raised and named as the changed field for the update, then the tag is set,
        // so from here on PrizePaid turns down this bundle.
        client->gold = client->gold.Val() + g->Prize.Val();
        PacketManager::ClientUpdate(std::vector<std::string>{"gold"});
        VeltraAnalytics::SetTag(bundle, 1);
        GUIManager::GoBacK();
        GUIManager::UpdateGUIGold();
    });
}

// Opens the store page whether or not the game is installed, and leaves the prize alone.
void WidgetOurGames::btnPicture_Clicked() {
    const CommonDB::OurGameData* game = Entry();
    if (game && AndroidPlugin::Me) AndroidPlugin::Me->ShowApp(game->Bundle);
}
