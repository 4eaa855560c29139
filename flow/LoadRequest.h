#pragma once
// Where a load goes. The load screen carries it as its "#"-joined data
// ("Hangar", "0#mission#checkpoint", "1#mission", "operation#scene"); inside
// the game it is this typed value, parsed once from that text and formatted
// once back to it.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

enum class LoadDestination { Hangar, Story, Endless, Online };

struct LoadRequest {
    LoadDestination destination = LoadDestination::Hangar;
    /// 0 story, 1 endless, 2 and above an online operation.
    int operationUID = 0;
    /// Row of `CareerMissions` or `EndlessMissions`; -1 for the hangar and online operations.
    int missionNo = -1;
    /// Story loads only.
    int checkPoint = 0;
    /// Online loads only: story and endless missions take theirs from the table.
    int sceneNo = 0;

    static LoadRequest Hangar() { return {}; }
    static LoadRequest Story(int missionNo, int checkPoint) {
        return {LoadDestination::Story, 0, missionNo, checkPoint, 0};
    }
    static LoadRequest Endless(int missionNo) { return {LoadDestination::Endless, 1, missionNo, 0, 0}; }
    /// `operationUID` 2 and above: 0 and 1 read back as a story or endless load.
    static LoadRequest Online(int operationUID, int sceneNo) {
        return {LoadDestination::Online, operationUID, -1, 0, sceneNo};
    }

    bool operator==(const LoadRequest&) const = default;
};

/// Why load data was not understood.
enum class LoadRequestError {
    None,
    /// No fields at all.
    Empty,
    /// The first field is neither "Hangar" nor an operation number of 0 or more.
    UnknownDestination,
    /// A field the destination needs is not there.
    MissingField,
    /// A field that must be a whole number is not one.
    NotANumber,
    /// More fields than the destination takes.
    ExtraField,
};

/// "Empty", "UnknownDestination", ... for logs.
const char* LoadRequestErrorName(LoadRequestError error);

struct ParsedLoadRequest {
    LoadRequest request;
    LoadRequestError error = LoadRequestError::None;
    /// The field the error is about (0 is the first).
    size_t field = 0;

    bool ok() const { return error == LoadRequestError::None; }
    /// "field 2: NotANumber" (empty when ok).
    std::string Describe() const;
};

/// Parses the load screen's fields ("Hangar"; "0", mission, check point; "1", mission; operation, scene).
ParsedLoadRequest ParseLoadRequest(const std::vector<std::string>& fields);
/// The same from the "#"-joined text.
ParsedLoadRequest ParseLoadRequest(std::string_view text);
/// The load screen's text for the request ("Hangar", "0#15#0", "1#4", "3#2").
std::string FormatLoadRequest(const LoadRequest& request);
