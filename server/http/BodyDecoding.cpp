/*
 * Turns a request body into the bytes the service reads, according to its Content-Encoding.
 * DecodeBody normalises the header value with Trimmed, moves a plain body straight through, and
 * hands a compressed one to Inflate, which unpacks it chunk by chunk with zlib. Both paths hold
 * the result to the same `limit`.
 */
#include "server/http/BodyDecoding.h"

#include <zlib.h>

#include <algorithm>
#include <cctype>

namespace server::http {
namespace {

// Also lowercases, so " GZip " compares equal to "gzip". The unsigned char casts matter because
// isspace and tolower are undefined for negative values.
std::string Trimmed(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) {
        text.remove_prefix(1);
    }
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) {
        text.remove_suffix(1);
    }
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

BodyDecodeResult Inflate(const std::string& body, std::size_t limit, std::string& out) {
    z_stream z{};
    // 15 + 32: a zlib or a gzip stream, told apart by its header.
    if (inflateInit2(&z, 15 + 32) != Z_OK) {
        return BodyDecodeResult::Malformed;
    }
    out.clear();
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(body.data()));
    z.avail_in = static_cast<uInt>(body.size());
    char chunk[16384];
    int status = Z_OK;
    BodyDecodeResult result = BodyDecodeResult::Ok;
    // An empty or truncated body makes no progress, so inflate returns Z_BUF_ERROR and the loop
    // ends instead of spinning.
    while (status != Z_STREAM_END) {
        z.next_out = reinterpret_cast<Bytef*>(chunk);
        z.avail_out = sizeof chunk;
        status = inflate(&z, Z_NO_FLUSH);
        if (status != Z_OK && status != Z_STREAM_END) {
            result = BodyDecodeResult::Malformed;  // corrupt, or cut short (Z_BUF_ERROR)
            break;
        }
        std::size_t produced = sizeof chunk - z.avail_out;
        // Checked before appending: with a limit of 20000, a first chunk of 16384 bytes is kept,
        // and a second full one would make 32768 and is refused. `out` then still holds the first
        // chunk.
        if (out.size() + produced > limit) {
            result = BodyDecodeResult::TooLarge;
            break;
        }
        out.append(chunk, produced);
    }
    if (result == BodyDecodeResult::Ok && z.avail_in != 0) {
        result = BodyDecodeResult::Malformed;  // bytes after the end of the stream
    }
    inflateEnd(&z);
    return result;
}

}  // namespace

BodyDecodeResult DecodeBody(std::string_view encoding, std::string&& body, std::size_t limit,
                            std::string& out) {
    const std::string kind = Trimmed(encoding);
    if (kind.empty() || kind == "identity") {
        if (body.size() > limit) {
            return BodyDecodeResult::TooLarge;
        }
        out = std::move(body);
        return BodyDecodeResult::Ok;
    }
    if (kind == "gzip" || kind == "x-gzip" || kind == "deflate") {
        // zlib counts its input in 32 bits; a longer body would be cut by the cast in Inflate.
        if (body.size() > static_cast<std::size_t>(UINT32_MAX)) {
            return BodyDecodeResult::TooLarge;
        }
        return Inflate(body, limit, out);
    }
    return BodyDecodeResult::UnknownEncoding;
}

}  // namespace server::http
