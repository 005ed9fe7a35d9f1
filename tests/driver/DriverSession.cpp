/*
 * Starts a game process joined to the test by two pipes and holds a strict conversation with it,
 * one line out and one line back. Requests funnel into `SendLine`, which blocks until the whole
 * answer has come, so calls cannot overlap. `ExitCode` ends the conversation and keeps the result;
 * after it, sending throws, while asking for the code again returns the same value.
 */
#include "tests/driver/DriverSession.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <stdexcept>
#include <vector>

namespace driver_tests {

DriverSession::DriverSession(const std::string& scene, const std::filesystem::path& folder,
                             int seed, const std::string& binary,
                             const std::vector<std::string>& extra) {
    int in[2];
    int out[2];
    if (pipe(in) != 0 || pipe(out) != 0) {
        throw std::runtime_error("pipe failed");
    }
    const std::string log = (folder / "quorvale.log").string();
    const std::string dataDir = (folder / "data").string();
    child_ = fork();
    if (child_ < 0) {
        throw std::runtime_error("fork failed");
    }
    if (child_ == 0) {
        dup2(in[0], STDIN_FILENO);
        dup2(out[1], STDOUT_FILENO);
        // The folder must already exist, as only the file is created. If opening fails, the child
        // keeps the parent's standard error.
        const int err = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (err >= 0) {
            dup2(err, STDERR_FILENO);
        }
        // The child must not keep its copy of the writing end of its own input, or it would never
        // see that input end when the parent closes its side.
        close(in[0]);
        close(in[1]);
        close(out[0]);
        close(out[1]);
        std::vector<std::string> args = {binary,  "--headless", "--drive",           "--data-dir",
                                         dataDir, "--seed",     std::to_string(seed)};
        if (!scene.empty()) {
            args.insert(args.end(), {"--scene", scene});
        }
        args.insert(args.end(), extra.begin(), extra.end());
        // Built only once `args` is complete, because a later insert could move the strings these
        // pointers refer to.
        std::vector<char*> argv;
        for (std::string& a : args) {
            argv.push_back(a.data());
        }
        argv.push_back(nullptr);
        execv(binary.c_str(), argv.data());
        // Reached only when `execv` fails. `_exit` skips the exit handlers and stream buffers
        // copied from the test process.
        _exit(127);
    }
    // With the child's writing end still open here, reading would never reach end of file after
    // the game dies.
    close(in[0]);
    close(out[1]);
    toChild_ = fdopen(in[1], "w");
    fromChild_ = fdopen(out[0], "r");
}

DriverSession::~DriverSession() {
    if (toChild_ != nullptr) {
        ExitCode();
    }
}

nlohmann::json DriverSession::SendLine(const std::string& line) {
    if (toChild_ == nullptr) {
        throw std::runtime_error("the session has ended");
    }
    std::fputs((line + "\n").c_str(), toChild_);
    // A pipe stream is buffered, so without the flush both sides would wait for each other.
    std::fflush(toChild_);
    std::string answer;
    // An int, so that EOF stays distinct from a byte of 0xFF.
    int c = 0;
    while ((c = std::fgetc(fromChild_)) != EOF && c != '\n') {
        answer += static_cast<char>(c);
    }
    if (answer.empty()) {
        throw std::runtime_error("the game answered nothing to: " + line);
    }
    return nlohmann::json::parse(answer);
}

nlohmann::json DriverSession::Send(const nlohmann::json& request) {
    return SendLine(request.dump());
}

nlohmann::json DriverSession::FindName(const std::string& name) {
    const nlohmann::json answer = Send({{"cmd", "find"}, {"name", name}});
    // `ok` is tested first, so a refused answer is never searched for `nodes`.
    if (!answer.value("ok", false) || answer["nodes"].empty()) {
        throw std::runtime_error("no node named " + name + ": " + answer.dump());
    }
    return answer["nodes"][0];
}

std::vector<std::string> DriverSession::Popups() {
    return Send({{"cmd", "state"}})["popups"].get<std::vector<std::string>>();
}

int DriverSession::ExitCode() {
    if (toChild_ != nullptr) {
        // The quit answer is read before the pipes close, so the game never writes into a
        // closed pipe.
        try {
            SendLine("{\"cmd\": \"quit\"}");
        } catch (const std::exception&) {
            // Already gone: its exit status tells.
        }
        std::fclose(toChild_);
        toChild_ = nullptr;
        std::fclose(fromChild_);
        fromChild_ = nullptr;
        int status = 0;
        waitpid(child_, &status, 0);
        // A game that exits with 3 gives 3; one killed by a signal gives -1.
        exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    return exitCode_;
}

// A PNG opens with an 8-byte signature, then a 4-byte length and 4-byte type, which puts the width
// at byte 16 and the height at 20. A file shorter than 24 bytes fails the read and gives {0, 0}.
std::array<std::uint32_t, 2> PngSize(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::array<unsigned char, 24> head{};
    in.read(reinterpret_cast<char*>(head.data()), head.size());
    const std::array<unsigned char, 8> signature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (!in || !std::equal(signature.begin(), signature.end(), head.begin())) {
        return {0, 0};
    }
    auto word = [&](std::size_t at) {
        // Big-endian: bytes 0, 0, 2, 28 make 2 * 256 + 28 = 540.
        return std::uint32_t{head[at]} << 24 | std::uint32_t{head[at + 1]} << 16 |
               std::uint32_t{head[at + 2]} << 8 | std::uint32_t{head[at + 3]};
    };
    return {word(16), word(20)};
}

}  // namespace driver_tests
