/*
 * Forwards each call to the backend client with both callbacks wrapped, so results pass through
 * ResultText and errors become report text before the caller sees them.
 */
#include "game/board/CloudScriptTileBackend.h"

#include "common/json/Record.h"
#include "game/backend/BackendClient.h"

namespace {

// A function may answer with an object or with the object's text in a JSON string.
std::string ResultText(const std::string& functionResult) {
    // The empty test comes first because front() needs at least one character.
    if (functionResult.empty() || functionResult.front() != '"') {
        return functionResult;
    }
    try {
        // Parsing removes the outer quotes and escapes: "{\"a\":1}" becomes {"a":1}.
        return common::json::Document::Parse(functionResult).Root().AsString("FunctionResult");
    } catch (const common::json::JsonError&) {
        // Text that does not parse reaches the caller as it came, and no exception leaves the
        // result callback.
        return functionResult;
    }
}

}  // namespace

void CloudScriptTileBackend::ExecuteFunction(const std::string& functionName,
                                             const std::string& argumentJson, OnResult onResult,
                                             OnError onError) {
    client_.ExecuteCloudScript(
        functionName, argumentJson, false,
        [onResult = std::move(onResult)](const BackendComms::CloudScriptResult& result) {
            if (onResult) {
                onResult(ResultText(result.functionResult));
            }
        },
        [onError = std::move(onError)](const BackendComms::BackendError& error) {
            if (onError) {
                onError(error.GenerateErrorReport());
            }
        });
}
