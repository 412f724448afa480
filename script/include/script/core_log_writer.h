#pragma once
// The script core's own log lines (collector checks, failed finalisers)
// reach the kernel logger through the writer installed here.

namespace orvix::script {

// Installs the writer; every state of the process shares it. Idempotent.
void InstallCoreLogWriter();

}  // namespace orvix::script
