#pragma once
// The HTTP downloads as the remote file store's download functions, and the
// speed figures the loaders show.
#include <cstdint>

namespace orvix::netio {

// Installs the whole-file download, the query of a remote file (compared
// with the local copy), the local check and the speed figures into the
// store's hooks (RemoteFSUtil).
void InstallRemoteStoreDownloads();

// Bytes written by the segments of whole-file downloads since the last
// sample (each segment adds as it writes).
void AddDownloadedBytes(uint64_t bytes);
// Bytes per second since the last sample, the highest such figure so far and
// the connections in use; each output may be null.
void GetDownloadSpeed(uint32_t* current, uint32_t* highest, uint32_t* connections);

}  // namespace orvix::netio
