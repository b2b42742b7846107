// The folder boundaries that the lint configuration holds, checked through
// ESLint's own interface on small files that exist only in memory.
import assert from "node:assert/strict";
import path from "node:path";
import { before, describe, it } from "node:test";
import { ESLint } from "eslint";

const repoRoot = path.resolve(import.meta.dirname, "../../..");
const IMPORT_RULES = new Set(["no-restricted-imports", "@typescript-eslint/no-restricted-imports"]);

let eslint: ESLint;
before(() => {
  eslint = new ESLint({ cwd: repoRoot });
});

/** The import-rule messages for one import written in a file at `file`. */
async function importProblems(file: string, specifier: string): Promise<string[]> {
  const source = `import * as imported from "${specifier}";\n\nexport const used = imported;\n`;
  const [result] = await eslint.lintText(source, { filePath: path.join(repoRoot, file) });
  const fatal = result.messages.filter((message) => message.fatal);
  assert.deepEqual(fatal, [], `${file} did not parse`);
  return result.messages.filter((message) => IMPORT_RULES.has(message.ruleId ?? "")).map((message) => message.message);
}

type Case = [file: string, specifier: string];

describe("import boundaries", () => {
  const refused: [reason: RegExp, cases: Case[]][] = [
    [
      /editor is a library/,
      [
        ["web/editor/Outline.tsx", "@/web/foundation/workspace"],
        ["web/editor/extensions/comment.ts", "@/web/foundation/workspace/DashboardWorkspaceProvider"],
        ["web/editor/Outline.tsx", "@/web/foundation/data"],
        ["web/editor/Outline.tsx", "@/web/foundation/backend/supabase"],
        ["web/editor/Outline.tsx", "@/web/workspace"],
        ["web/editor/mentions/Chip.tsx", "@/web/sharing"],
      ],
    ],
    [
      /only through their index\.ts/,
      [
        ["web/workspace/Sidebar.tsx", "@/web/sharing/LoginPage"],
        ["web/workspace/page-kit/Header.tsx", "@/web/editor/RichTextEditor"],
        ["web/planning/Board.tsx", "@/web/story-bible/CharacterCard"],
        ["app/dashboard/manuscript/page.tsx", "@/web/workspace/WorkspaceSidebar"],
        ["app/[locale]/docs/[slug]/page.tsx", "@/web/site/Header"],
      ],
    ],
    [
      /not by climbing out/,
      [
        ["web/workspace/Sidebar.tsx", "../sharing"],
        ["web/workspace/page-kit/Header.tsx", "../../sharing/LoginPage"],
        ["web/foundation/frame/Root.tsx", "../../site/Header"],
        ["app/dashboard/page.tsx", "../../web/workspace"],
      ],
    ],
    [
      /foundation stands under every feature/,
      [
        ["web/foundation/frame/RootDocument.tsx", "@/web/site"],
        ["web/foundation/theme/Toggle.tsx", "@/web/workspace"],
      ],
    ],
    [
      /neither the editor nor the workspace/,
      [
        ["web/site/Landing.tsx", "@/web/editor"],
        ["web/site/Landing.tsx", "@/web/workspace"],
      ],
    ],
    [
      /presentation imports no feature/,
      [
        ["web/presentation/PresentationView.tsx", "@/web/workspace"],
        ["web/presentation/panels/LorePanel.tsx", "@/web/story-bible"],
      ],
    ],
    [
      /one module that imports zustand/,
      [
        ["web/workspace/layout-store.ts", "zustand"],
        ["web/foundation/theme/store.ts", "zustand/middleware"],
      ],
    ],
  ];
  for (const [reason, cases] of refused) {
    for (const [file, specifier] of cases) {
      it(`refuses ${specifier} in ${file}`, async () => {
        const problems = await importProblems(file, specifier);
        assert.ok(problems.some((problem) => reason.test(problem)), JSON.stringify(problems));
      });
    }
  }

  const accepted: Case[] = [
    ["web/workspace/Sidebar.tsx", "@/web/sharing"],
    ["web/workspace/page-kit/Header.tsx", "../navigation"],
    ["web/workspace/Sidebar.tsx", "@/web/foundation/workspace"],
    ["web/editor/Outline.tsx", "@/web/foundation/ui/cn"],
    ["web/editor/mentions/Chip.tsx", "../extensions/mention"],
    ["web/site/Landing.tsx", "@/web/sharing"],
    ["web/foundation/frame/Root.tsx", "../theme/ThemeProvider"],
    ["web/foundation/language/Select.tsx", "@/i18n/locales"],
    ["app/dashboard/manuscript/page.tsx", "@/web/manuscript"],
    ["app/layout.tsx", "@/web/foundation/frame/RootDocument"],
    ["web/foundation/store/zustand.ts", "zustand/middleware"],
    ["web/presentation/panels/MapsPanel.tsx", "@/web/foundation/data"],
    ["web/workspace/DashboardFrame.tsx", "@/web/presentation"],
  ];
  for (const [file, specifier] of accepted) {
    it(`accepts ${specifier} in ${file}`, async () => {
      assert.deepEqual(await importProblems(file, specifier), []);
    });
  }
});
