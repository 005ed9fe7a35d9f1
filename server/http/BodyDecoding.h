#pragma once
// Request bodies sent compressed (`Content-Encoding: gzip` or `deflate`): inflated with the same
// limit as a plain body, checked while inflating, so a small body that inflates to gigabytes is
// refused after at most `limit` bytes of output.

#include <cstddef>
#include <string>
#include <string_view>

namespace server::http {

enum class BodyDecodeResult { Ok, TooLarge, Malformed, UnknownEncoding };

// `encoding` is the Content-Encoding header's value ("" or "identity": the body as it is).
// On Ok, `out` holds the body to hand to the service.
BodyDecodeResult DecodeBody(std::string_view encoding, std::string&& body, std::size_t limit,
                            std::string& out);

}  // namespace server::http
