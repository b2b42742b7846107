// Lint for the web application, its tests and its translation table.
//
// Two jobs: the usual TypeScript and React hooks checks, and the folder
// boundaries of web/README.md, which the tools hold so that no review has
// to. The boundaries, in short:
//
//   - a feature (any web/<name>/ other than web/foundation) reaches another
//     feature only through that feature's index.ts (`@/web/<name>`), and
//     reaches code outside its own folder only by `@/` paths, never by
//     climbing out with "../";
//   - web/foundation stands under every feature and imports none;
//   - web/editor is a library: TipTap, its document and its own commands;
//     it imports no feature and nothing of the workspace state, the data
//     services or the backend client; the pages that host it wire those in;
//   - web/site (the public pages) imports neither the editor nor the
//     workspace;
//   - web/presentation (the read-only view) imports no feature: the
//     workspace shell and the public project page mount it, and it reads
//     every record from the workspace state;
//   - app/ holds thin route files that import features through their index;
//   - zustand is imported only by web/foundation/store/zustand.ts.
//
// Tuning, and why:
//   - Of eslint-plugin-react-hooks only the two classic rules run. Its other
//     recommended rules check code for the React Compiler, which this app
//     does not use, and flag deliberate patterns here (a ref that holds the
//     latest callback, a mounted flag set in an effect for the static
//     export).
//   - no-useless-assignment is off: it flags `let x = null` before a
//     try/catch that assigns in both branches, an initialisation kept on
//     purpose so the variable's type stays narrow.
//   - Tests may use `any` (fakes of the backend client, scripts run inside
//     a browser page) and name unused parameters with a leading "_".
import js from "@eslint/js";
import { defineConfig, globalIgnores } from "eslint/config";
import reactHooks from "eslint-plugin-react-hooks";
import globals from "globals";
import tseslint from "typescript-eslint";

// ---------------------------------------------------------------------------
// Boundaries

/** Relative imports that climb out of a folder `depth` levels below an area's root. */
function leavesArea(depth) {
  return {
    regex: `^(\\.\\./){${depth + 1}}`,
    message: "Code outside this folder is imported by its `@/` path (a feature through `@/web/<feature>`), not by climbing out with \"../\".",
  };
}

const FEATURE_DEEP_IMPORT = {
  regex: "^@/web/(?!foundation(/|$))[^/]+/.",
  message: "Features reach each other only through their index.ts: import from `@/web/<feature>`; inside a feature use relative paths.",
};

const FOUNDATION_IMPORTS_FEATURE = {
  regex: "^@/web/(?!foundation(/|$))",
  message: "web/foundation stands under every feature and imports none; let the feature pass what it needs in (a prop or a slot).",
};

const EDITOR_LIBRARY = [
  {
    regex: "^@/web/(?!foundation(/|$))",
    message: "The editor is a library and imports no feature; the page that hosts it wires in what it needs.",
  },
  {
    regex: "^@/web/foundation/(workspace|data|backend)(/|$)",
    message: "The editor is a library: it knows TipTap, its document and its own commands, not the workspace state, the data services or the backend; take them as props or options.",
  },
];

const SITE_PAGES = {
  regex: "^@/web/(editor|workspace)(/|$)",
  message: "The public site imports neither the editor nor the workspace.",
};

const PRESENTATION_VIEW = {
  regex: "^@/web/(?!foundation(/|$))",
  message: "The presentation imports no feature: the workspace shell and the public project page mount it (an import back would be a cycle), and it reads every record from the workspace state.",
};

/** The import rules of each area, for a file `depth` folders below the area's root. */
const AREAS = {
  feature: { root: "web/*", patterns: (depth) => [leavesArea(depth), FEATURE_DEEP_IMPORT] },
  editor: { root: "web/editor", patterns: (depth) => [leavesArea(depth), FEATURE_DEEP_IMPORT, ...EDITOR_LIBRARY] },
  site: { root: "web/site", patterns: (depth) => [leavesArea(depth), FEATURE_DEEP_IMPORT, SITE_PAGES] },
  presentation: { root: "web/presentation", patterns: (depth) => [leavesArea(depth), FEATURE_DEEP_IMPORT, PRESENTATION_VIEW] },
  foundation: { root: "web/foundation", patterns: (depth) => [leavesArea(depth), FOUNDATION_IMPORTS_FEATURE] },
  app: { root: "app", patterns: (depth) => [leavesArea(depth), FEATURE_DEEP_IMPORT] },
};

const SOURCE = "*.{ts,tsx}";
const DEEPEST = 6;

function importRule(area, depth) {
  return ["error", { patterns: AREAS[area].patterns(depth) }];
}

// Rule options replace each other rather than add up, so every file gets one
// complete set: one block per area and folder depth. The generic feature
// blocks come first; the areas with rules of their own come after and win.
const boundaryBlocks = Object.keys(AREAS).flatMap((area) =>
  Array.from({ length: DEEPEST }, (_, depth) => ({
    name: `tovik/boundaries/${area}/${depth}`,
    files: [`${AREAS[area].root}/${"*/".repeat(depth)}${SOURCE}`],
    rules: { "no-restricted-imports": importRule(area, depth) },
  })),
);

// ---------------------------------------------------------------------------

export default defineConfig(
  // Build output, dependencies and the C++ trees.
  globalIgnores(["node_modules/", "out/", ".next/", "build/", "build-*/", "backend/", "src/", "context/", "public/", "next-env.d.ts"]),
  js.configs.recommended,
  tseslint.configs.recommended,
  {
    name: "tovik/base",
    files: ["**/*.{ts,tsx,mjs}"],
    languageOptions: { globals: { ...globals.browser, ...globals.node } },
    linterOptions: { reportUnusedDisableDirectives: "error" },
    plugins: { "react-hooks": reactHooks },
    rules: {
      "react-hooks/rules-of-hooks": "error",
      "react-hooks/exhaustive-deps": "error",
      "no-useless-assignment": "off",
      "@typescript-eslint/no-unused-vars": ["error", { argsIgnorePattern: "^_", varsIgnorePattern: "^_", caughtErrors: "none" }],
    },
  },
  {
    name: "tovik/tests",
    files: ["tests/**"],
    rules: { "@typescript-eslint/no-explicit-any": "off" },
  },
  {
    name: "tovik/zustand",
    files: ["app/**", "web/**", "i18n/**"],
    ignores: ["web/foundation/store/zustand.ts"],
    rules: {
      "@typescript-eslint/no-restricted-imports": [
        "error",
        { patterns: [{ regex: "^zustand(/|$)", message: "Stores are made through web/foundation/store/zustand.ts, the one module that imports zustand." }] },
      ],
    },
  },
  ...boundaryBlocks,
  {
    // Deliberate: a link check has to look for control characters.
    name: "tovik/exceptions/safe-link",
    files: ["web/editor/extensions/safe-link.ts"],
    rules: { "no-control-regex": "off" },
  },
);
