import assert from "node:assert/strict";
import { describe, it } from "node:test";
import {
  backupArchiveName,
  backupDocuments,
  legacyMediaEntryName,
  mediaEntryName,
  parseBackupDocuments,
  safePathComponent,
  storedWorldElement,
  MISSING_STRUCTURE,
} from "../../../web/data-protection/backup-format";
import { element, fileRow, project, sampleContents } from "./fixtures";

describe("archive name", () => {
  const cases: [string, string, string][] = [
    ["My Novel!", "2026-06-04T23:59:59.000Z", "tovik-backup-my-novel--2026-06-04.zip"],
    ["  Ünïcode  Title ", "2026-01-02T00:00:00.000Z", "tovik-backup--n-code-title--2026-01-02.zip"],
    ["abc123", "2026-12-31T12:00:00.000Z", "tovik-backup-abc123-2026-12-31.zip"],
  ];
  for (const [title, now, expected] of cases) {
    it(`${JSON.stringify(title)} on ${now} (UTC date)`, () => assert.equal(backupArchiveName(title, new Date(now)), expected));
  }
});

describe("safe path component", () => {
  const cases: [string, string][] = [
    ["cover.png", "cover.png"],
    ["..", "file"],
    [".", "file"],
    ["", "file"],
    ["../../etc/passwd", "_.._etc_passwd"],
    ["..\\..\\Windows\\win.ini", "_.._Windows_win.ini"],
    ["C:evil", "C_evil"],
    ["trailing. ", "trailing"],
    ["a\u0000b\nc", "a_b_c"],
    ['wild*card?"<>|', "wild_card_____"],
  ];
  for (const [input, expected] of cases) {
    it(`${JSON.stringify(input)} → ${JSON.stringify(expected)}`, () => {
      const safe = safePathComponent(input);
      assert.equal(safe, expected);
      assert.doesNotMatch(safe, /[\\/]/);
      assert.notEqual(safe, "..");
    });
  }

  it("cuts very long names but keeps the extension", () => {
    const safe = safePathComponent(`${"x".repeat(400)}.jpeg`);
    assert.equal(safe.length, 180);
    assert.ok(safe.endsWith(".jpeg"));
  });
});

describe("media names", () => {
  it("two uploads with one file name get two entries; the legacy name is the bare file name", () => {
    const a = fileRow("f-1", "cover.png");
    const b = fileRow("f-2", "cover.png");
    assert.equal(mediaEntryName(a), "f-1-cover.png");
    assert.notEqual(mediaEntryName(a), mediaEntryName(b));
    assert.equal(legacyMediaEntryName(a), "cover.png");
    assert.equal(legacyMediaEntryName({ id: "f-9", file_name: "" }), "file-f-9.");
    assert.equal(mediaEntryName({ id: "f-9", file_name: "" }), "f-9-file");
  });
});

describe("backup documents", () => {
  const documents = backupDocuments(sampleContents(), new Date("2026-06-04T08:00:00.000Z"));

  it("project.json is the wrapper without invite-link columns, two-space indented", () => {
    const text = documents["project.json"];
    assert.match(text, /^\{\n {2}"project": \{/);
    const parsed = JSON.parse(text);
    assert.equal(parsed.versionCode, 1005);
    assert.equal(parsed.exported_at, "2026-06-04T08:00:00.000Z");
    assert.equal(parsed.project.id, "p-1");
    for (const column of ["invite_token", "invite_token_enabled", "invite_token_role"]) assert.equal(column in parsed.project, false, column);
    assert.doesNotMatch(text, /secret-token/);
  });

  it("calendars are written in their stored form", () => {
    const rows = JSON.parse(documents["world_elements.json"]);
    assert.deepEqual(
      rows.map((row: { type: string; attributes: { workspaceKind?: string } }) => [row.type, row.attributes.workspaceKind]),
      [
        ["character", undefined],
        ["timeline", "calendar"],
      ],
    );
  });

  it("a calendar read without its marker gets it back; other kinds stay as they are", () => {
    assert.deepEqual(storedWorldElement(element("w", "calendar", { mode: "custom" })).attributes, { mode: "custom", workspaceKind: "calendar" });
    const timeline = element("t", "timeline", { events: [] });
    assert.equal(storedWorldElement(timeline), timeline);
  });
});

describe("reading backup documents", () => {
  const good = () => backupDocuments(sampleContents(), new Date("2026-06-04T08:00:00.000Z"));

  it("takes the wrapper or a bare project row alike", () => {
    const wrapped = parseBackupDocuments(good());
    const bare = parseBackupDocuments({ ...good(), "project.json": JSON.stringify(project()) });
    assert.deepEqual(bare.project, wrapped.project);
    assert.equal("invite_token" in bare.project, false);
    assert.equal(wrapped.chapters.length, 2);
    assert.equal(wrapped.worldElements[1].type, "timeline");
  });

  it("turns calendars of older backups into their stored form", () => {
    const old = { ...good(), "world_elements.json": JSON.stringify([element("w-2", "calendar", {})]) };
    assert.deepEqual(parseBackupDocuments(old).worldElements.map((row) => [row.type, row.attributes?.workspaceKind]), [["timeline", "calendar"]]);
  });

  const refused: [string, (docs: Record<string, string | null>) => void, RegExp][] = [
    ["files.json missing", (d) => (d["files.json"] = null), new RegExp(MISSING_STRUCTURE.replace(/\./g, "\\."))],
    ["project.json missing", (d) => delete d["project.json"], /Missing structural/],
    ["damaged JSON", (d) => (d["chapters.json"] = "[{"), /chapters\.json is not valid JSON/],
    ["rows not a list", (d) => (d["world_elements.json"] = "{}"), /does not hold a list/],
    ["row without id", (d) => (d["files.json"] = JSON.stringify([{ file_name: "x" }])), /row 1 has no id/],
    ["project without id", (d) => (d["project.json"] = JSON.stringify({ project: { title: "x" } })), /no project row/],
    ["chapter of another project", (d) => (d["chapters.json"] = JSON.stringify([{ id: "c", project_id: "other" }])), /belongs to another project/],
  ];
  for (const [name, damage, expected] of refused) {
    it(`refuses: ${name}`, () => {
      const docs: Record<string, string | null> = { ...good() };
      damage(docs);
      assert.throws(() => parseBackupDocuments(docs), expected);
    });
  }
});
