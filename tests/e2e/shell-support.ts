// Shared steps of the workspace-shell tests: the exported site talking to a
// test backend, and accounts made directly against that backend.
//
// The export has the backend's address built in (the configured local
// address). Rather than claim that fixed port, which another backend or a
// parallel run may hold, the browser of a stack resolves the built-in
// address to the test backend on its free port; a browser started
// elsewhere has each context forward requests instead. The page keeps its
// real origin and its real client; only the transport is redirected.
import { createClient, type SupabaseClient } from "@supabase/supabase-js";
import type { Browser, BrowserContext, Page } from "playwright-core";
import config from "../../context/tovik.config.json" with { type: "json" };
import { TestWebSocket } from "../backend/realtime-websocket";
import { configuredBackend, launchBrowser, portIsFree, startBackend, startSite, type RunningBackend, type RunningServer } from "./support/harness";

export const BUILT_IN_BACKEND = config.backend.url;

class NoWebSocket {
  constructor() {
    throw new Error("realtime is not part of these tests");
  }
}

/**
 * The harness takes the backend's origin from the first output that matches
 * "listening on http://…", and output can arrive split inside the address,
 * which yields an origin without its port. Such a start is retried.
 */
export async function startShellBackend(extraArgs: string[] = []): Promise<RunningBackend> {
  for (let attempt = 0; ; attempt++) {
    const backend = await startBackend(extraArgs);
    if (new URL(backend.origin).port !== "" || attempt >= 4) return backend;
    await backend.stop();
  }
}

/** Arguments that put the backend on the address the desktop host is built to call. */
export const CONFIGURED_LISTEN = ["--listen", `${configuredBackend.hostname}:${configuredBackend.port}`];

/**
 * A backend on the configured address, for tests of the desktop host (which
 * cannot be redirected), or null when something else already holds that
 * port: such tests skip rather than talk to a foreign service.
 */
export async function startConfiguredBackend(extraArgs: string[] = []): Promise<RunningBackend | null> {
  if (!(await portIsFree(configuredBackend.hostname, Number(configuredBackend.port)))) return null;
  return startShellBackend([...CONFIGURED_LISTEN, ...extraArgs]);
}

/** The site server, with the same guard against an origin read before it was complete. */
export async function startShellSite(): Promise<RunningServer> {
  for (let attempt = 0; ; attempt++) {
    const site = await startSite();
    if (new URL(site.origin).port !== "" || attempt >= 4) return site;
    await site.stop();
  }
}

/**
 * Browsers whose network maps the built-in backend address to a test
 * backend, with that backend's origin: their requests reach it directly,
 * at the browser's own speed, with no forwarding through the test process.
 */
const mappedBrowsers = new WeakMap<Browser, string>();

/** The switch that makes a browser connect to `backend` wherever the page calls the built-in address. */
function mapBuiltInBackend(backend: RunningBackend): string[] {
  const from = new URL(BUILT_IN_BACKEND);
  const to = new URL(backend.origin);
  return [`--host-resolver-rules=MAP ${from.hostname}:${from.port} ${to.hostname}:${to.port}`];
}

function mapsTo(context: BrowserContext, backend: RunningBackend): boolean {
  const browser = context.browser();
  return browser !== null && mappedBrowsers.get(browser) === backend.origin;
}

/** A test backend, the site server and a browser, started and stopped together. */
export interface ShellStack {
  backend: RunningBackend;
  site: RunningServer;
  browser: Browser;
  stop(): Promise<void>;
}

/** Starts the three; a failed start stops whatever had started before it. */
export async function startShellStack(launch: (extraArgs: string[]) => Promise<Browser> = launchBrowser): Promise<ShellStack> {
  const backend = await startShellBackend();
  let site: RunningServer | null = null;
  try {
    site = await startShellSite();
    const browser = await launch(mapBuiltInBackend(backend));
    mappedBrowsers.set(browser, backend.origin);
    const started = site;
    return {
      backend,
      site,
      browser,
      stop: async () => {
        await browser.close();
        await started.stop();
        await backend.stop();
      },
    };
  } catch (error) {
    await site?.stop();
    await backend.stop();
    throw error;
  }
}

/**
 * The exported site calls the backend address built into it; HTTP is
 * forwarded by `forwardBackend`, and the realtime socket is relayed here to
 * the test backend through a socket of the test process, so that co-editing
 * and presence work as in real use.
 */
export async function relayRealtime(context: BrowserContext, backend: RunningBackend): Promise<void> {
  const builtIn = new URL(BUILT_IN_BACKEND);
  if (mapsTo(context, backend)) {
    // The browser reaches the backend itself; this lifts the refusal set
    // up by `forwardBackend` (the route registered last is asked first).
    await context.routeWebSocket((url) => url.host === builtIn.host, (ws) => ws.connectToServer());
    return;
  }
  const target = new URL(backend.origin);
  await context.routeWebSocket(
    (url) => url.host === builtIn.host,
    (ws) => {
      const url = new URL(ws.url());
      url.protocol = "ws:";
      url.host = target.host;
      const server = new TestWebSocket(url.toString());
      const waiting: (string | Buffer)[] = [];
      server.onopen = () => waiting.splice(0).forEach((message) => server.send(message));
      server.onmessage = (event: { data: unknown }) => ws.send(typeof event.data === "string" ? event.data : Buffer.from(event.data as ArrayBuffer));
      server.onclose = () => ws.close();
      ws.onMessage((message) => (server.readyState === TestWebSocket.OPEN ? server.send(message) : waiting.push(message)));
      ws.onClose(() => server.close());
    },
  );
}

export async function forwardBackend(context: BrowserContext, backend: RunningBackend): Promise<void> {
  if (mapsTo(context, backend)) {
    // Requests already reach the backend. Its realtime socket is for the
    // tests that ask for it (`relayRealtime`); elsewhere it is refused, as
    // a forwarded context never carried it.
    const builtIn = new URL(BUILT_IN_BACKEND);
    await context.routeWebSocket((url) => url.host === builtIn.host, (ws) => ws.close());
    return;
  }
  await context.route(`${BUILT_IN_BACKEND}/**`, async (route) => {
    const request = route.request();
    const url = new URL(request.url());
    const target = `${backend.origin}${url.pathname}${url.search}`;
    try {
      if (request.method() === "OPTIONS") {
        const response = await fetch(target, { method: "OPTIONS", headers: await request.allHeaders() });
        await route.fulfill({ status: response.status, headers: Object.fromEntries(response.headers), body: Buffer.from(await response.arrayBuffer()) });
        return;
      }
      const response = await route.fetch({ url: target });
      await route.fulfill({ response });
    } catch (error) {
      // A test may close its page while a request (a background save, an
      // image) is still being forwarded; that request has nobody left to
      // answer. Anything else is a real failure.
      if (!closedUnderneath(error)) throw error;
    }
  });
}

/** Whether a routing call failed only because its page or context closed meanwhile. */
function closedUnderneath(error: unknown): boolean {
  const message = error instanceof Error ? error.message : String(error);
  return /has been closed|has been disposed|Target closed/i.test(message);
}

export interface ShellContextOptions {
  width?: number;
  height?: number;
  storage?: Record<string, string>;
  /**
   * Let the pages' realtime socket reach the test backend. A browser that
   * maps the backend's address opens it itself, untouched by the test
   * process (as in real use); any other has it relayed (`relayRealtime`).
   */
  realtime?: boolean;
}

/** A browser context whose pages reach the test backend, with local storage preset. */
export async function openShellContext(browser: Browser, backend: RunningBackend, options: ShellContextOptions = {}): Promise<BrowserContext> {
  const context = await browser.newContext({ viewport: { width: options.width ?? 1280, height: options.height ?? 800 } });
  if (!options.realtime || !mapsTo(context, backend)) await forwardBackend(context, backend);
  if (options.realtime && !mapsTo(context, backend)) await relayRealtime(context, backend);
  if (options.storage) {
    await context.addInitScript((entries: Record<string, string>) => {
      if (sessionStorage.getItem("__shell-storage-set")) return;
      sessionStorage.setItem("__shell-storage-set", "1");
      for (const [key, value] of Object.entries(entries)) localStorage.setItem(key, value);
    }, options.storage);
  }
  return context;
}

export interface Account {
  client: SupabaseClient;
  id: string;
  email: string;
  password: string;
}

let counter = 0;
export async function createAccount(backend: RunningBackend, label: string): Promise<Account> {
  const client = createClient(backend.origin, backend.publishableKey, {
    auth: { persistSession: false, autoRefreshToken: false, detectSessionInUrl: false },
    realtime: { transport: NoWebSocket as unknown as never },
  });
  counter += 1;
  const email = `${label}-${Date.now()}-${counter}@example.com`;
  const password = "correct horse battery";
  const { data, error } = await client.auth.signUp({ email, password });
  if (error) throw error;
  return { client, id: data.user!.id, email, password };
}

/** Fills the sign-in form and submits it. */
export async function signInThroughPage(page: Page, account: { email: string; password: string }): Promise<void> {
  await page.locator('input[name="email"]').fill(account.email);
  await page.locator('input[name="password"]').fill(account.password);
  await page.getByRole("button", { name: "Log In" }).click();
}

/** Opens `path` signed in as `account` and waits for the workspace frame. */
export async function openSignedIn(context: BrowserContext, origin: string, account: Account, path = "/dashboard"): Promise<Page> {
  const page = await context.newPage();
  if (process.env.DEBUG_PAGE) page.on("console", (m) => console.log("console:", m.text()));
  await page.goto(`${origin}/login?${new URLSearchParams({ redirect: path }).toString()}`);
  await signInThroughPage(page, account);
  await page.waitForURL(`${origin}${path}`);
  await page.locator("[data-dashboard-frame]").waitFor();
  return page;
}

export function visibleSidebar(page: Page) {
  return page.locator("[data-workspace-sidebar]:visible").first();
}
