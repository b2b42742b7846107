// What the workspace gate shows before the first snapshot exists, mounted
// in a simulated page with the real language provider.
import assert from "node:assert/strict";
import { after, before, describe, it } from "node:test";
import { TRANSLATIONS } from "../../../i18n";
import type { DashboardWorkspaceValue } from "../../../web/foundation/workspace";
import { openReactPage, type ReactPage } from "../support/react-page";

let reactPage: ReactPage;
before(async () => {
  reactPage = await openReactPage();
});
after(() => reactPage.close());

async function renderGate(state: Pick<DashboardWorkspaceValue, "workspace" | "loading" | "error">, language: string) {
  reactPage.page.localStorage.setItem("tovik_language", language);
  // A language's texts arrive on demand; a real page stays hidden until
  // they are here, so the simulated one starts with them loaded.
  await (await import("../../../i18n/load")).loadTable(language);
  const { DashboardWorkspaceContext } = await import("../../../web/foundation/workspace/context");
  const { LanguageProvider } = await import("../../../web/foundation/language/LanguageProvider");
  const { WorkspaceGate } = await import("../../../web/workspace/WorkspaceGate");
  return reactPage.render(
    <LanguageProvider>
      <DashboardWorkspaceContext.Provider value={state as DashboardWorkspaceValue}>
        <WorkspaceGate>
          <p>page</p>
        </WorkspaceGate>
      </DashboardWorkspaceContext.Provider>
    </LanguageProvider>,
  );
}

describe("workspace gate", () => {
  // The table's other languages do not translate these yet; a stand-in text
  // shows whether the card asks the table at all.
  const spanish = TRANSLATIONS.es as Record<string, string>;
  const standIns: Record<string, string> = { "dashboard.error": "Error al cargar el proyecto", "dashboard.loading": "Cargando el espacio" };
  const saved = Object.fromEntries(Object.keys(standIns).map((key) => [key, spanish[key]]));
  before(() => Object.assign(spanish, standIns));
  after(() => {
    for (const [key, text] of Object.entries(saved)) {
      if (text === undefined) delete spanish[key];
      else spanish[key] = text;
    }
  });

  const cases: [name: string, state: Pick<DashboardWorkspaceValue, "workspace" | "loading" | "error">, language: string, shown: string[]][] = [
    ["a failed first load shows the error card in English", { workspace: null, loading: false, error: "Network down" }, "en", ["Error loading project", "Network down"]],
    ["the error card's title comes from the table", { workspace: null, loading: false, error: "Red caída" }, "es", ["Error al cargar el proyecto", "Red caída"]],
    ["a first load in progress shows the loading card", { workspace: null, loading: true, error: null }, "es", ["Cargando el espacio"]],
  ];
  for (const [name, state, language, shown] of cases) {
    it(name, async () => {
      const container = await renderGate(state, language);
      for (const text of shown) assert.ok(container.textContent?.includes(text), `${text} in ${container.textContent}`);
      assert.ok(!container.textContent?.includes("page"));
    });
  }

  it("once a snapshot exists the page shows, also while reloading or after a failed reload", async () => {
    const container = await renderGate({ workspace: {} as never, loading: true, error: "Network down" }, "en");
    assert.equal(container.textContent, "page");
  });
});
