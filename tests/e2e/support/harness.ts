// Shared vocabulary of the end-to-end tests: the site served by the real
// C++ server (the same embedded table the desktop host serves), the backend
// when a test needs one, and Debian's Chromium driven headless.
import { spawn, type ChildProcess } from "node:child_process";
import path from "node:path";
import { once } from "node:events";
import { createServer } from "node:net";
import { chromium, type Browser, type Page } from "playwright-core";
import tovikConfig from "../../../context/tovik.config.json" with { type: "json" };

const backendConfig = tovikConfig.backend;

export const repoRoot = path.resolve(import.meta.dirname, "../../..");
export const buildDir = process.env.TOVIK_BUILD_DIR ?? path.join(repoRoot, "build");

export interface RunningServer {
  origin: string;
  stop(): Promise<void>;
}

// Starts a program that prints "<name>: serving <origin>" once it listens;
// only a whole line counts, as output may arrive in pieces.
async function startServer(binary: string, args: string[], readyPattern: RegExp): Promise<RunningServer> {
  const child: ChildProcess = spawn(binary, args, { stdio: ["ignore", "pipe", "pipe"] });
  let output = "";
  const origin = await new Promise<string>((resolve, reject) => {
    const timer = setTimeout(() => reject(new Error(`${binary} did not start:\n${output}`)), 15000);
    const onData = (chunk: Buffer) => {
      output += chunk.toString();
      const match = readyPattern.exec(output);
      if (match) {
        clearTimeout(timer);
        resolve(match[1]);
      }
    };
    child.stdout?.on("data", onData);
    child.stderr?.on("data", onData);
    child.once("exit", (code) => {
      clearTimeout(timer);
      reject(new Error(`${binary} exited with ${code}:\n${output}`));
    });
  });
  return {
    origin,
    async stop() {
      if (child.exitCode !== null) return;
      child.kill("SIGTERM");
      await once(child, "exit");
    },
  };
}

// The exported site on a free local port.
export function startSite(): Promise<RunningServer> {
  return startServer(path.join(buildDir, "tovik-web"), ["--listen", "127.0.0.1:0"], /serving (http:\/\/\S+)\r?\n/);
}

const chromiumArgs = [
  "--headless",
  "--no-sandbox",
  "--disable-gpu",
  "--disable-quic",
  "--no-first-run",
  "--disable-background-networking",
  "--disable-component-update",
  "--disable-sync",
];

// Debian's Chromium; a browser is never downloaded. Extra switches are for
// tests that need them (see `launchBrowserForTestPages`).
export function launchBrowser(extraArgs: string[] = []): Promise<Browser> {
  return chromium.launch({ executablePath: process.env.TOVIK_CHROMIUM ?? "/usr/bin/chromium", args: [...chromiumArgs, ...extraArgs] });
}

// Pages that a test serves itself (through a route, not from a server) have
// no network address, so Chromium counts them as public and refuses their
// requests to a backend on the loopback address. Such tests turn that check
// off; pages served by the real site server do not need this.
export function launchBrowserForTestPages(extraArgs: string[] = []): Promise<Browser> {
  return launchBrowser([...extraArgs, "--disable-features=LocalNetworkAccessChecks,BlockInsecurePrivateNetworkRequests,PrivateNetworkAccessSendPreflights"]);
}

// Bundles a test page (a small React entry under tests/e2e/support) for the
// browser, talking to the given backend the way the exported site does.
export async function bundleTestPage(entry: string, backend: RunningBackend): Promise<string> {
  const { build } = await import("esbuild");
  const built = await build({
    entryPoints: [path.join(repoRoot, entry)],
    absWorkingDir: repoRoot,
    bundle: true,
    write: false,
    format: "iife",
    platform: "browser",
    jsx: "automatic",
    logLevel: "error",
    define: {
      "process.env.NEXT_PUBLIC_TOVIK_BACKEND_URL": JSON.stringify(backend.origin),
      "process.env.NEXT_PUBLIC_TOVIK_PUBLISHABLE_KEY": JSON.stringify(backend.publishableKey),
      "process.env.NEXT_PUBLIC_TOVIK_PUBLISHABLE_KEY_OVERRIDE": '""',
      "process.env.NODE_ENV": '"production"',
    },
  });
  return built.outputFiles[0].text;
}

// Collects uncaught page errors so that a test can assert there were none.
export function watchPageErrors(page: Page): string[] {
  const errors: string[] = [];
  page.on("pageerror", (error) => errors.push(String(error)));
  return errors;
}

export interface RunningBackend extends RunningServer {
  dataDir: string;
  publishableKey: string;
}

// Our backend service on a free port with a fresh data folder of its own,
// removed when the backend stops. It prints "listening on <origin>" once it
// accepts connections.
export async function startBackend(extraArgs: string[] = []): Promise<RunningBackend> {
  const { mkdtempSync, rmSync } = await import("node:fs");
  const { tmpdir } = await import("node:os");
  const dataDir = mkdtempSync(path.join(tmpdir(), "tovik-e2e-backend-"));
  const binary = process.env.TOVIK_BACKEND_BIN ?? path.join(buildDir, "tovik-backend");
  const server = await startServer(binary, ["--listen", "127.0.0.1:0", "--data-dir", dataDir, ...extraArgs], /listening on (http:\/\/\S+)\r?\n/);
  return {
    origin: server.origin,
    dataDir,
    publishableKey: backendConfig.publishableKey,
    async stop() {
      await server.stop();
      rmSync(dataDir, { recursive: true, force: true });
    },
  };
}

// The real desktop host, driven through WebKit's WebDriver: the test build
// `tovik-automation` is the host's real start-up with automation allowed.
// Needs a display (the test command runs the suite under Xvfb).
// The backend address the desktop host hands its page. Host tests need that
// port; when something else holds it they are skipped rather than talk to a
// foreign service.
export const configuredBackend = new URL(backendConfig.url);

export function portIsFree(host: string, port: number): Promise<boolean> {
  return new Promise((resolve) => {
    const probe = createServer();
    probe.once("error", () => resolve(false));
    probe.listen(port, host, () => probe.close(() => resolve(true)));
  });
}

/** A result computed in a page, or what the page threw. */
export type Outcome<T> = T | { thrown: string };

export function unwrap<T>(outcome: Outcome<T>): T {
  if (outcome && typeof outcome === "object" && "thrown" in outcome) throw new Error(`in the host's page: ${outcome.thrown}`);
  return outcome as T;
}

// Page-side helpers for scripts run in the host's window, sent as plain text
// since the window's own functions are all such scripts can use: a pause,
// a wait for a probe to answer, and the manuscript's editable surface.
export const HOST_PAGE_HELPERS = `
  const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
  const waitFor = async (probe, what, timeoutMs = 20000) => {
    const deadline = performance.now() + timeoutMs;
    for (;;) {
      const value = probe();
      if (value) return value;
      if (performance.now() > deadline) throw new Error("timed out waiting for " + what);
      await sleep(20);
    }
  };
  const surface = () => document.querySelector("[data-manuscript-page] .ProseMirror[contenteditable=true]");
  // Fills in and sends the sign-in form through the inputs' own value
  // setter, so that React sees the change as typed.
  const signIn = async (email, password) => {
    await waitFor(() => location.pathname === "/login" && document.querySelector("[data-login-page] form"), "the sign-in page");
    const setValue = (el, value) => {
      Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, "value").set.call(el, value);
      el.dispatchEvent(new Event("input", { bubbles: true }));
    };
    setValue(document.querySelector('input[name="email"]'), email);
    setValue(document.querySelector('input[name="password"]'), password);
    document.querySelector('[data-login-page] button[type="submit"]').click();
  };
  const openManuscript = async () => {
    const row = await waitFor(() => document.querySelector('[data-sidebar-column] [data-module-row="manuscript"] > [role=link]'), "the sidebar");
    row.click();
    return waitFor(surface, "the manuscript editor");
  };
  // The system's file chooser cannot be driven from a page script: the
  // chapter import's chooser input is handed \`file\` the moment the page
  // opens it. Returns the function that puts the chooser back.
  const handImportFile = (file) => {
    const click = HTMLInputElement.prototype.click;
    HTMLInputElement.prototype.click = function () {
      if (!this.hasAttribute("data-chapter-import-input")) return click.call(this);
      const transfer = new DataTransfer();
      transfer.items.add(file);
      this.files = transfer.files;
      this.dispatchEvent(new Event("change"));
    };
    return () => { HTMLInputElement.prototype.click = click; };
  };
`;

export interface HostSession {
  // Runs an async function body in the page of `main`; `done(value)` ends it.
  run<T = unknown>(body: string, ...args: unknown[]): Promise<T>;
  url(): Promise<string>;
  folders: { config: string; data: string; cache: string };
  close(): Promise<void>;
}

export async function startHost(env: Record<string, string> = {}, hostArgs: string[] = []): Promise<HostSession> {
  const { mkdtempSync, rmSync } = await import("node:fs");
  const { tmpdir } = await import("node:os");
  const { createServer } = await import("node:net");
  const root = mkdtempSync(path.join(tmpdir(), "tovik-host-e2e-"));
  const folders = { config: path.join(root, "config"), data: path.join(root, "data"), cache: path.join(root, "cache") };
  const port = await new Promise<number>((resolve) => {
    const probe = createServer().listen(0, "127.0.0.1", () => {
      const address = probe.address();
      probe.close(() => resolve(typeof address === "object" && address ? address.port : 0));
    });
  });
  const driver = spawn("WebKitWebDriver", [`--port=${port}`], {
    stdio: ["ignore", "pipe", "pipe"],
    env: { ...process.env, XDG_CONFIG_HOME: folders.config, XDG_DATA_HOME: folders.data, XDG_CACHE_HOME: folders.cache, ...env },
  });
  const base = `http://127.0.0.1:${port}`;
  const request = async (method: string, url: string, body?: unknown) => {
    const response = await fetch(`${base}${url}`, {
      method,
      headers: { "Content-Type": "application/json" },
      body: body === undefined ? undefined : JSON.stringify(body),
    });
    const json = (await response.json()) as { value: any };
    if (!response.ok) throw new Error(`WebDriver ${method} ${url}: ${JSON.stringify(json.value)}`);
    return json.value;
  };
  let session: { sessionId: string } | undefined;
  for (let attempt = 0; attempt < 50 && !session; attempt++) {
    try {
      session = await request("POST", "/session", {
        capabilities: {
          alwaysMatch: {
            "webkitgtk:browserOptions": {
              binary: path.join(buildDir, "tovik-automation"),
              args: ["--automation", ...hostArgs],
            },
          },
        },
      });
    } catch (error) {
      if (!String(error).includes("fetch failed")) throw error;
      await new Promise((resolve) => setTimeout(resolve, 100));
    }
  }
  if (!session) throw new Error("WebKitWebDriver did not start");
  const id = session.sessionId;
  return {
    folders,
    run: (body, ...args) =>
      request("POST", `/session/${id}/execute/async`, {
        script: `const done = arguments[arguments.length - 1]; (async () => { ${body} })().then(done, (e) => done({ thrown: String(e) }));`,
        args,
      }),
    url: () => request("GET", `/session/${id}/url`),
    async close() {
      // Ending the session closes the window, and with it the host.
      await request("DELETE", `/session/${id}`).catch(() => {});
      await new Promise((resolve) => setTimeout(resolve, 300));
      driver.kill("SIGTERM");
      await once(driver, "exit").catch(() => {});
      // The host may still be flushing its storage while it exits.
      // WebKit's helper processes may still be writing their caches for a
      // moment after the host ended; a folder left in the temp dir is not a
      // test failure.
      try {
        rmSync(root, { recursive: true, force: true, maxRetries: 20, retryDelay: 200 });
      } catch {
        // left for the system's temp cleaner
      }
    },
  };
}
