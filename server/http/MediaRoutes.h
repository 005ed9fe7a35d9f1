#pragma once
// The media library's pictures on the players' listener: one GET route per picture, at its
// fixed address, answered with its bytes. Call before `HttpServer::Run`; the library must
// outlive the server.

namespace server {
class MediaLibrary;
}

namespace server::http {

class HttpServer;

void AddMediaRoutes(HttpServer& http, const MediaLibrary& media);

}  // namespace server::http
