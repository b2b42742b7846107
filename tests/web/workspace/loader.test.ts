import assert from "node:assert/strict";
import { describe, it } from "node:test";
import type { WorkspaceSnapshot } from "../../../web/foundation/data/types";
import { createWorkspaceLoader, type LoaderHost } from "../../../web/foundation/workspace/loader";

function snap(marker: string, projectId = marker): WorkspaceSnapshot {
  return {
    user: { id: "u" } as never,
    profile: null,
    projects: [{ id: projectId, user_id: "u" } as never],
    activeProject: { id: projectId, user_id: "u" } as never,
    chapters: [],
    worldElements: [],
    files: [],
  };
}

function deferred<T>() {
  let resolve!: (value: T) => void;
  let reject!: (error: unknown) => void;
  const promise = new Promise<T>((res, rej) => {
    resolve = res;
    reject = rej;
  });
  return { promise, resolve, reject };
}

function host(overrides: Partial<LoaderHost> = {}) {
  const state = { workspace: null as WorkspaceSnapshot | null, loading: [] as boolean[], error: null as string | null, guest: false, stored: [] as string[] };
  const h: LoaderHost = {
    getWorkspaceSnapshot: async (id) => snap(id ?? "newest"),
    getPublicWorkspaceSnapshot: async (id) => ({ ...snap(id), user: null }),
    getCurrentUser: async () => ({ id: "u" }) as never,
    readCachedWorkspaceSnapshot: async () => null,
    isDesktopHost: () => false,
    isBrowserOnline: () => true,
    current: () => state.workspace,
    setWorkspace: (s) => (state.workspace = s),
    setLoading: (v) => state.loading.push(v),
    setError: (e) => (state.error = e),
    setPublicGuest: (v) => (state.guest = v),
    storeActiveProjectId: (id) => state.stored.push(id),
    ...overrides,
  };
  return { h, state };
}

describe("workspace loads", () => {
  it("a failure without a message becomes the fixed text, and loading is shown and cleared", async () => {
    const { h, state } = host({ getWorkspaceSnapshot: async () => Promise.reject({}) });
    await createWorkspaceLoader(h, { publicOnly: false }).load("p");
    assert.equal(state.error, "Unable to load workspace.");
    assert.deepEqual(state.loading, [true, false]);
  });

  it("inside the host a failed load shows the cached copy and no error", async () => {
    const { h, state } = host({
      isDesktopHost: () => true,
      getWorkspaceSnapshot: async () => Promise.reject(new Error("Failed to fetch")),
      readCachedWorkspaceSnapshot: async (_user, id) => snap(`cached-${id}`),
    });
    await createWorkspaceLoader(h, { publicOnly: false }).load("p", { silent: true });
    assert.equal(state.workspace?.activeProject?.id, "cached-p");
    assert.equal(state.error, null);
    assert.deepEqual(state.loading, []);
  });

  it("a public load that finds nothing says so and never falls back to a copy", async () => {
    const { h, state } = host({ isDesktopHost: () => true, getPublicWorkspaceSnapshot: async () => null, readCachedWorkspaceSnapshot: async () => snap("mine") });
    await createWorkspaceLoader(h, { publicOnly: false }).load("pub", { isPublic: true });
    assert.equal(state.error, "Public project not found.");
    assert.equal(state.workspace, null);
  });

  it("the provider's own load finishing after a public load does not replace the public project", async () => {
    const slow = deferred<WorkspaceSnapshot | null>();
    let answer: (id?: string | null) => Promise<WorkspaceSnapshot | null> = () => slow.promise;
    const { h, state } = host({ getWorkspaceSnapshot: (id) => answer(id) });
    const loader = createWorkspaceLoader(h, { publicOnly: false });
    const mountLoad = loader.load(null, {}, "provider");
    await loader.load("pub", { isPublic: true }, "page");
    slow.resolve(snap("own"));
    await mountLoad;
    assert.equal(state.workspace?.activeProject?.id, "pub");
    assert.equal(state.guest, true);
    await loader.load(null, { silent: true }, "provider");
    assert.equal(state.workspace?.activeProject?.id, "pub", "a later refresh after a queue pass keeps it too");
    answer = async (id) => snap(id ?? "newest");
    await loader.load("p2", {}, "page");
    assert.equal(state.workspace?.activeProject?.id, "p2", "the page's own load replaces it");
    assert.equal(state.guest, false);
  });

  it("offline in the host, switching to a project without a copy keeps the list with an empty project", async () => {
    const { h, state } = host({ isDesktopHost: () => true });
    state.workspace = { ...snap("a"), projects: [{ id: "a", user_id: "u" } as never, { id: "b", user_id: "other" } as never], chapters: [{ id: "c" } as never] };
    await createWorkspaceLoader(h, { publicOnly: false }).switchProject("b", true);
    assert.equal(state.workspace?.activeProject?.id, "b");
    assert.equal(state.workspace?.activeRole, undefined);
    assert.deepEqual(state.workspace?.chapters, []);
    assert.deepEqual(state.stored, ["b"]);
  });

  it("a load that may join takes over the request under way for its project, with that request's start; others ask afresh", async () => {
    const first = deferred<WorkspaceSnapshot | null>();
    const asked: (string | null | undefined)[] = [];
    const began: (number | undefined)[] = [];
    let seq = 0;
    const { h, state } = host({
      getWorkspaceSnapshot: (id) => {
        asked.push(id);
        return asked.length === 1 ? first.promise : Promise.resolve(snap(id ?? "newest"));
      },
      beginLoad: () => ++seq,
      setWorkspace: (s, at) => {
        state.workspace = s;
        began.push(at);
      },
    });
    const loader = createWorkspaceLoader(h, { publicOnly: false });
    const mount = loader.load("p", {}, "provider", true);
    const joined = loader.load("p", { silent: true }, "provider", true);
    const other = loader.load("q", { silent: true }, "provider", true);
    const apart = loader.load("p", { silent: true }, "page");
    await Promise.all([other, apart]);
    first.resolve(snap("p"));
    await Promise.all([mount, joined]);
    assert.deepEqual(asked, ["p", "q", "p"]);
    assert.deepEqual(began, [3, 4, 1, 1], "the joined load applies the shared result as of the mount load's start");

    // A request started elsewhere and adopted serves the next joining load.
    const early = deferred<WorkspaceSnapshot | null>();
    loader.adopt("r", early.promise);
    const adopted = loader.load("r", {}, "provider", true);
    early.resolve(snap("early-r", "r"));
    await adopted;
    assert.equal(asked.length, 3);
    assert.equal(state.workspace?.projects[0].id, "r");
    // Once settled it is no longer under way: the next load asks again.
    await loader.load("r", { silent: true }, "provider", true);
    assert.deepEqual(asked, ["p", "q", "p", "r"]);
  });
});
