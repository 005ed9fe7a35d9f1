/*
 * Turns each path of the library into a GET route on both listeners; the handler holds just a
 * pointer and copies the picture into each answer.
 */
#include "server/http/MediaRoutes.h"

#include "server/MediaLibrary.h"
#include "server/http/HttpServer.h"

namespace server::http {

void AddMediaRoutes(HttpServer& http, const MediaLibrary& media) {
    for (const std::string& path : media.Paths()) {
        const std::string* bytes = media.Find(path);
        http.AddAdminRoute(
            path,
            [bytes] {
                return RouteAnswer{200, MediaLibrary::CONTENT_TYPE, *bytes};
            },
            true);
    }
}

}  // namespace server::http
