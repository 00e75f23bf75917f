/*
 * Defines each special member out of line as the default memberwise construction, copy, move or
 * destruction.
 */
#include "ReportRequest.h"

namespace tovan::reports {

ReportRequest::ReportRequest() = default;
ReportRequest::~ReportRequest() = default;
ReportRequest::ReportRequest(const ReportRequest&) = default;
ReportRequest::ReportRequest(ReportRequest&&) noexcept = default;
ReportRequest& ReportRequest::operator=(const ReportRequest&) = default;
ReportRequest& ReportRequest::operator=(ReportRequest&&) noexcept = default;

} // namespace tovan::reports
