/*
 * Turns load text into a typed request and back. The text is cut at each "#", the first field
 * decides the destination and how many numbers must follow, and the first problem found ends the
 * parse with its kind and position. Formatting writes the fields in the same order, so a request
 * made by the LoadRequest helpers, with online operations from 2 up, reads back equal.
 */
#include "flow/LoadRequest.h"

#include "engine/InvariantText.h"

const char* LoadRequestErrorName(LoadRequestError error) {
    switch (error) {
    case LoadRequestError::None: return "None";
    case LoadRequestError::Empty: return "Empty";
    case LoadRequestError::UnknownDestination: return "UnknownDestination";
    case LoadRequestError::MissingField: return "MissingField";
    case LoadRequestError::NotANumber: return "NotANumber";
    case LoadRequestError::ExtraField: return "ExtraField";
    }
    return "?";
}

std::string ParsedLoadRequest::Describe() const {
    if (ok()) return {};
    return "field " + std::to_string(field + 1) + ": " + LoadRequestErrorName(error);
}

namespace {

// The request inside stays at its default, the hangar, so callers must check ok() before they
// follow it.
ParsedLoadRequest Fail(LoadRequestError error, size_t field) {
    ParsedLoadRequest p;
    p.error = error;
    p.field = field;
    return p;
}

} // namespace

ParsedLoadRequest ParseLoadRequest(const std::vector<std::string>& fields) {
    // Splitting empty text gives one empty field rather than none, so both forms are reported as
    // Empty.
    if (fields.empty() || (fields.size() == 1 && fields[0].empty())) return Fail(LoadRequestError::Empty, 0);
    if (fields[0] == "Hangar") {
        if (fields.size() > 1) return Fail(LoadRequestError::ExtraField, 1);
        return {LoadRequest::Hangar()};
    }
    auto op = engine::InvariantText::ParseInt(fields[0]);
    if (!op || *op < 0) return Fail(LoadRequestError::UnknownDestination, 0);

    // How many numbers follow the operation: mission and check point, mission, or scene.
    const size_t wanted = *op == 0 ? 2 : 1;
    std::vector<int> numbers;
    // Fields are checked from left to right: "0#15" stops at index 2 and is described as "field 3:
    // MissingField". Only the number format is checked; a negative mission or one without a table
    // row passes.
    for (size_t i = 1; i <= wanted; ++i) {
        if (i >= fields.size()) return Fail(LoadRequestError::MissingField, i);
        auto n = engine::InvariantText::ParseInt(fields[i]);
        if (!n) return Fail(LoadRequestError::NotANumber, i);
        numbers.push_back(*n);
    }
    if (fields.size() > wanted + 1) return Fail(LoadRequestError::ExtraField, wanted + 1);

    if (*op == 0) return {LoadRequest::Story(numbers[0], numbers[1])};
    if (*op == 1) return {LoadRequest::Endless(numbers[0])};
    return {LoadRequest::Online(*op, numbers[0])};
}

ParsedLoadRequest ParseLoadRequest(std::string_view text) {
    std::vector<std::string> fields;
    size_t start = 0;
    while (true) {
        // A "#" at the end adds an empty last field, so "Hangar#" fails with ExtraField.
        size_t hash = text.find('#', start);
        fields.emplace_back(text.substr(start, hash == std::string_view::npos ? std::string_view::npos : hash - start));
        if (hash == std::string_view::npos) break;
        start = hash + 1;
    }
    return ParseLoadRequest(fields);
}

std::string FormatLoadRequest(const LoadRequest& r) {
    switch (r.destination) {
    case LoadDestination::Hangar: return "Hangar";
    case LoadDestination::Story: return "0#" + std::to_string(r.missionNo) + "#" + std::to_string(r.checkPoint);
    case LoadDestination::Endless: return "1#" + std::to_string(r.missionNo);
    case LoadDestination::Online: return std::to_string(r.operationUID) + "#" + std::to_string(r.sceneNo);
    }
    return "Hangar";
}
