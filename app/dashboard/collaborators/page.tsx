import { CollaboratorsPage } from "@/web/sharing";

export default function Page() {
  return <CollaboratorsPage />;
}
