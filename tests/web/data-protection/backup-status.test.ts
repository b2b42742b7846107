import assert from "node:assert/strict";
import { describe, it } from "node:test";
import { canStart, importText, phaseOf, statusText, type BackupPhase } from "../../../web/data-protection/backup-status";
import type { BackupProgress } from "../../../web/data-protection/backup-operations";
import { translate } from "../../../i18n/translate";
import { en } from "../../../i18n/table/en";

const t = (key: string, params?: Record<string, string | number>) => translate(undefined, en, key, params);

describe("backup status line", () => {
  const view = (phase: BackupPhase) => ({ phase, media: { current: 2, total: 5 }, importText: "Restoring chapters (1/4)...", success: "Backup downloaded successfully!", error: "2 of 5 media files failed." });
  const cases: [BackupPhase, string | null][] = [
    ["idle", null],
    ["fetching", "Fetching project rows..."],
    ["media", "Downloading media files (2/5)..."],
    ["zipping", "Creating zip archive..."],
    ["importing", "Restoring chapters (1/4)..."],
    ["success", "Backup downloaded successfully!"],
    ["error", "2 of 5 media files failed."],
  ];
  for (const [phase, text] of cases) it(`${phase} → ${text}`, () => assert.equal(statusText(view(phase), t), text));

  it("lets a new operation start only when none runs", () => {
    assert.deepEqual(
      (["idle", "fetching", "media", "zipping", "importing", "success", "error"] as BackupPhase[]).filter(canStart),
      ["idle", "success", "error"],
    );
  });

  it("archive imports use the keyed texts, folder imports their fixed ones", () => {
    const steps: BackupProgress[] = [
      { stage: "project" },
      { stage: "chapters", current: 1, total: 2 },
      { stage: "world", current: 0, total: 3 },
      { stage: "upload", current: 3, total: 3 },
    ];
    assert.deepEqual(steps.map((step) => importText(step, "archive", t)), [
      "Restoring project metadata...",
      "Restoring chapters (1/2)...",
      "Restoring world elements (0/3)...",
      "Uploading media assets (3/3)...",
    ]);
    assert.deepEqual(importText({ stage: "upload", current: 3, total: 3 }, "folder", t), "Uploading media files (3/3)...");
    assert.deepEqual(steps.map(phaseOf), ["importing", "importing", "importing", "importing"]);
    assert.equal(phaseOf({ stage: "media", current: 1, total: 1 }), "media");
  });
});
