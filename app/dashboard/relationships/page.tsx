import { RelationshipsPage } from "@/web/planning";

export default function Page() {
  return <RelationshipsPage />;
}
