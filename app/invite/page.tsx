import { InviteAcceptPage } from "@/web/sharing";

export default function Page() {
  return <InviteAcceptPage />;
}
