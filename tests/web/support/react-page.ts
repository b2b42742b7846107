// React components mounted in a simulated page under Node, for the few
// behaviours that only show once a component is live (references reaching
// elements, what a first client render decides). React and the components
// read the page through globals, so callers import them only after
// `openReactPage` has run.
import { Window } from "happy-dom";
import type { ReactElement } from "react";
import { installPageGlobals } from "./simulated-page";

export interface ReactPage {
  page: Window;
  /** Mounts the element in a fresh container and waits until React has committed it. */
  render(element: ReactElement): Promise<HTMLElement>;
  close(): Promise<void>;
}

export async function openReactPage(options: { width?: number } = {}): Promise<ReactPage> {
  const page = new Window({ width: options.width ?? 1280, height: 800 });
  installPageGlobals(page);
  // The motion library animates through the page's own animation objects.
  for (const name of ["Animation", "KeyframeEffect", "localStorage"]) {
    (globalThis as Record<string, unknown>)[name] = (page as unknown as Record<string, unknown>)[name];
  }
  (globalThis as Record<string, unknown>).IS_REACT_ACT_ENVIRONMENT = true;
  const { act } = await import("react");
  const { createRoot } = await import("react-dom/client");
  const roots: { unmount(): void }[] = [];
  return {
    page,
    async render(element) {
      const container = page.document.createElement("div") as unknown as HTMLElement;
      page.document.body.append(container as never);
      const root = createRoot(container);
      roots.push(root);
      await act(async () => root.render(element));
      return container;
    },
    async close() {
      await act(async () => roots.forEach((root) => root.unmount()));
      await page.happyDOM.close();
    },
  };
}
