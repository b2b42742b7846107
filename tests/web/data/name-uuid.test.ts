// Name-based ids: the first project and chapter of an account carry ids
// derived from the user's id, so that two pages bootstrapping the account
// at once insert the same rows.
import assert from "node:assert/strict";
import { describe, it } from "node:test";
import { firstWorkspaceIds, nameUuid } from "../../../web/foundation/data/name-uuid";

const DNS_NAMESPACE = "6ba7b810-9dad-11d1-80b4-00c04fd430c8";

describe("name-based UUIDs", () => {
  const cases = [
    { name: "the published DNS example", namespace: DNS_NAMESPACE, input: "www.example.com", expected: "2ed6657d-e927-568b-95e1-2665a8aea6a2" },
    { name: "the published DNS example for python.org", namespace: DNS_NAMESPACE, input: "python.org", expected: "886313e1-3b8a-5372-9b90-0c9aee199e5d" },
  ];
  for (const { name, namespace, input, expected } of cases) it(name, async () => assert.equal(await nameUuid(namespace, input), expected));

  it("a user's first ids are stable, distinct from each other and from another user's", async () => {
    const a = await firstWorkspaceIds("0b8f2c1e-5d7a-4e3b-9c1f-2a6d8e4b7c90");
    assert.deepEqual(await firstWorkspaceIds("0b8f2c1e-5d7a-4e3b-9c1f-2a6d8e4b7c90"), a);
    const b = await firstWorkspaceIds("1b8f2c1e-5d7a-4e3b-9c1f-2a6d8e4b7c90");
    assert.notEqual(a.projectId, a.chapterId);
    assert.notEqual(a.projectId, b.projectId);
    for (const id of [a.projectId, a.chapterId]) assert.match(id!, /^[0-9a-f]{8}-[0-9a-f]{4}-5[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$/);
  });
});
