import { PublicProjectPage } from "@/web/sharing";

export default function Page() {
  return <PublicProjectPage />;
}
