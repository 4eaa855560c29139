#pragma once
// The our-games popup: the maker's other games, one at a time with its
// picture, and a gold prize for installing one from here, paid once per game.
// The pictures come from the game server and are kept in the persistent data
// folder; their names come from the downloaded database, so only a bare file
// name is taken.
#include "core/CommonDB.h"
#include "engine/Object.h"
#include "engine/ui/Fwd.h"
#include "engine/ui/Texture.h"
#include "ui/MenuWidget.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace platform {
struct HttpResult;
}

/// One picture of an advertised game: a 1280 x 720 texture that stays black
/// until its file is read or downloaded.
class OurGamePicture {
public:
    static constexpr int kWidth = 1280;
    static constexpr int kHeight = 720;
    using Fetch = std::function<void(const std::string& url, std::function<void(const platform::HttpResult&)> done)>;
    /// How pictures are fetched; unset: through the game server's transport.
    static inline Fetch FetchHook;

    /// The stored file of a picture name ("a.jpg" -> "a.dat"); none for anything but a bare ".jpg" file name.
    static std::optional<std::string> PictureFile(std::string_view imagePath);
    /// "{server}/api/{project}/files/Textures/{name}?p={port}", the name percent-encoded.
    static std::string PictureUrl(std::string_view imagePath);
    /// Every byte outside A-Z a-z 0-9 - . _ ~ as %XX.
    static std::string PercentEncode(std::string_view text);

    OurGamePicture();
    /// Shows the picture `imagePath`: from its file, else downloaded and kept;
    /// `done` is called once it is shown or has failed (not for a load replaced by a newer one).
    void Load(const std::string& imagePath, std::function<void()> done = {});
    engine::ui::TexturePtr texture() const { return m_state->texture; }
    /// A load has not finished yet.
    bool Loading() const { return m_state->loading; }

private:
    struct State {
        engine::ui::TexturePtr texture;
        int generation = 0;
        bool loading = false;
    };
    static void Show(State& state, const std::vector<uint8_t>& bytes);
    std::shared_ptr<State> m_state;
};

class WidgetOurGames : public MenuWidget {
public:
    /// The entry shown, an index into CommonDB::OurGames.
    int Index = 0;

    /// Its alpha follows ShowPercent.
    engine::Handle<engine::ui::Panel> contMain;
    engine::Handle<engine::ui::TextureWidget> txtPicture;
    engine::Handle<engine::ui::Label> lblName;
    engine::Handle<engine::ui::Label> lblPrize;
    engine::Handle<engine::GameObject> objPrize;
    engine::Handle<engine::ui::Button> btnInstallPrize;
    engine::Handle<engine::ui::Label> lblInstallPrize;
    engine::Handle<engine::ui::Button> btnInstall;
    engine::Handle<engine::GameObject> objInstalled;
    engine::Handle<engine::GameObject> objWaiting;

    void Awake() override;
    void SetData(const std::string& serializedData) override;
    void Update() override;

    /// Shows the entry at Index.
    void ShowEntry();
    void btnLeft_Clicked();
    void btnRight_Clicked();
    /// Either install button: the store page when not installed, else the prize.
    void btnInstall_Clicked();
    void btnPicture_Clicked();

    /// The prize of this game was paid before.
    static bool PrizePaid(const CommonDB::OurGameData& game);

private:
    const CommonDB::OurGameData* Entry() const;
    void CheckInstalled(std::function<void(bool installed)> answer);
    OurGamePicture m_picture;
};
