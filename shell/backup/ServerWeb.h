#pragma once
// Where the maker's servers are: the web server that serves the backup server's address file
// and takes suggestions, and the backup server's port. An installation (or a test) points the
// program elsewhere with the environment variables ZAV4_SERVER_WEB ("http://host[:port]") and
// ZAV4_PORT_BACKUP.

#include <QString>

namespace zav::shell {

/// The web server's base address, without a trailing slash; empty when none is configured.
QString AdresaServerWeb();
/// The backup server's TCP port (1235 unless set).
quint16 PortServerBackup();

}  // namespace zav::shell
