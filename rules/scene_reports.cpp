/*
 * Passes each report to the active instance's show_report hook, and drops it when there is none.
 */
#include "rules/scene_reports.h"

#include "app/instance.h"

void report_to_scene(SceneReportKind kind, int a, int b, int c) {
    Instance& inst = instance();
    if (inst.show_report) inst.show_report(SceneReport{kind, a, b, c});
}
